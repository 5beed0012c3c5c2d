#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/backends/sdl/SdlRenderer.h"
#include "engine/backends/sdl/SdlWindowBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"

extern char** environ;

using namespace engine;

namespace {

// A private X server for the test: Xvfb picks a free display and writes its number to a pipe once
// it accepts clients, so there is no polling and no clash with other runs.
class Xvfb {
public:
    bool Start() {
        const char* candidates[] = {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"};
        std::string exe;
        for (const char* c : candidates) {
            if (std::filesystem::exists(c)) exe = c;
        }
        if (exe.empty()) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {exe, "-displayfd", fd, "-screen", "0", "1280x1280x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&mPid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            mPid = -1;
            return false;
        }
        std::string number;
        char ch = 0;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
        close(fds[0]);
        if (number.empty()) return false;
        mDisplay = ":" + number;
        return true;
    }
    ~Xvfb() {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    const std::string& Display() const { return mDisplay; }

private:
    pid_t mPid = -1;
    std::string mDisplay;
};

int FocusEvents = 0;
bool LastFocus = false;
std::string Pauses;

class FocusProbe : public Behaviour {
protected:
    void OnApplicationFocus(bool focus) override {
        ++FocusEvents;
        LastFocus = focus;
    }
    void OnApplicationPause(bool paused) override { Pauses += paused ? "P" : "R"; }
};

// Changes the camera's background every frame while enabled: something on the screen moves.
class Blinker : public Behaviour {
public:
    Camera* camera = nullptr;

protected:
    void Update() override {
        if (camera) camera->backgroundColor.r = camera->backgroundColor.r > 0.5f ? 0.2f : 0.8f;
    }
};

}  // namespace

// Runs `body` in a child process and returns what it wrote. The window libraries (X, GL drivers)
// keep allocations that the leak checker would blame on this program, and SDL's video state is
// process-wide, so each window run gets its own process; the child leaves with _exit.
std::string InChild(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string out = body();
        if (write(fds[1], out.data(), out.size()) < 0) _exit(2);
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " child-crashed";
    return out;
}

std::string Field(const std::string& report, const std::string& key) {
    const std::size_t at = report.find(key + "=");
    if (at == std::string::npos) return "";
    const std::size_t from = at + key.size() + 1;
    return report.substr(from, report.find(' ', from) - from);
}

TEST(SdlWindowBackendTest, OpensDrawsSixtyFramesReportsFocusAndClosesUnderXvfb) {
    Xvfb x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): window smoke test skipped";
    const std::string display = x.Display();
    const std::string report = InChild([display]() -> std::string {
        setenv("DISPLAY", display.c_str(), 1);
        Log::SetConsoleEnabled(false);
        SceneManager::Reset();
        Application::ClearQuitRequest();
        Input::Reset();
        GameObject* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->GetTransform()->SetPosition({0, 0, 10});
        Camera* cam = camGo->AddComponent<Camera>();
        cam->backgroundColor = *Color::FromHex("#FFF6E9");
        camGo->AddComponent<FocusProbe>();

        SdlWindowBackend window;
        SdlWindowBackend::Options o;
        o.width = 300;  // wider than the game's aspect: letterboxed left and right
        o.height = 400;
        o.vsync = false;
        if (!window.Init(o)) return "init=0 error=" + window.LastError();
        std::string r = "init=1 screen=" + std::to_string(Screen::Width()) + "x" + std::to_string(Screen::Height());
        SDL_RaiseWindow(window.Window());
        SDL_SetWindowInputFocus(window.Window());
        const std::int64_t before = RenderPipeline::FramesRendered();
        const std::uint64_t t0 = SDL_GetTicks64();
        window.RunFrames(60);
        r += " ms=" + std::to_string(SDL_GetTicks64() - t0);
        r += " run=" + std::to_string(window.FramesRun());
        r += " presented=" + std::to_string(window.FramesPresented());
        r += " rendered=" + std::to_string(RenderPipeline::FramesRendered() - before);
        // Something that changes every frame is drawn and presented every frame.
        auto* blink = camGo->AddComponent<Blinker>();
        blink->camera = cam;
        window.RunFrames(10);
        r += " movingPresented=" + std::to_string(window.FramesPresented());
        r += " movingRendered=" + std::to_string(RenderPipeline::FramesRendered() - before);
        blink->SetEnabled(false);
        cam->backgroundColor = *Color::FromHex("#FFF6E9");
        r += " focus=" + std::to_string(window.HasFocus() ? 1 : 0);
        r += " focusEvents=" + std::to_string(FocusEvents) + " lastFocus=" + std::to_string(LastFocus ? 1 : 0);

        // Draw once more and read back the middle (the camera's background) and a letterbox bar.
        window.Drawer()->Clear({0, 0, 0, 1});
        RenderPipeline::RenderNow();
        Uint32 px[2] = {0, 0};
        SDL_Rect middle{150, 200, 1, 1}, bar{5, 200, 1, 1};
        SDL_RenderSetViewport(window.Drawer()->Native(), nullptr);
        SDL_RenderReadPixels(window.Drawer()->Native(), &middle, SDL_PIXELFORMAT_RGB888, &px[0], 4);
        SDL_RenderReadPixels(window.Drawer()->Native(), &bar, SDL_PIXELFORMAT_RGB888, &px[1], 4);
        char hex[32];
        std::snprintf(hex, sizeof hex, " middle=%06x bar=%06x", px[0] & 0xFFFFFFu, px[1] & 0xFFFFFFu);
        r += hex;

        // The mouse is the finger: window pixels become bottom-left screen points inside the letterbox.
        SDL_Event press{};
        press.type = SDL_MOUSEBUTTONDOWN;
        press.button.button = SDL_BUTTON_LEFT;
        press.button.x = 150;
        press.button.y = 100;
        press.button.windowID = SDL_GetWindowID(window.Window());
        SDL_PushEvent(&press);
        window.RunFrames(1);
        const Vector2 p = Input::PointerPosition();
        r += " held=" + std::to_string(Input::PointerHeld() ? 1 : 0) + " pointer=" + std::to_string(std::lround(p.x)) + "," +
             std::to_string(std::lround(p.y));

        // Minimise and restore reach the game as pause and resume.
        for (Uint8 ev : {Uint8(SDL_WINDOWEVENT_MINIMIZED), Uint8(SDL_WINDOWEVENT_RESTORED)}) {
            SDL_Event w{};
            w.type = SDL_WINDOWEVENT;
            w.window.event = ev;
            w.window.windowID = SDL_GetWindowID(window.Window());
            SDL_PushEvent(&w);
        }
        window.PumpEvents();
        r += " pauses=" + Pauses;

        // Closing the window asks the application to quit.
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = SDL_GetWindowID(window.Window());
        SDL_PushEvent(&close);
        window.PumpEvents();
        r += " quit=" + std::to_string(Application::IsQuitRequested() ? 1 : 0);
        window.Shutdown();
        return r + " ";
    });
    std::cout << "[ window ] " << report << "\n";
    ASSERT_EQ(Field(report, "init"), "1") << report;
    EXPECT_EQ(Field(report, "screen"), "225x400");
    // A scene that holds still is drawn and presented once; the game still runs every frame, paced to 60
    // frames a second: 60 frames take about a second, not a few milliseconds.
    EXPECT_EQ(Field(report, "run"), "60");
    EXPECT_EQ(Field(report, "presented"), "1");
    EXPECT_EQ(Field(report, "rendered"), "1");
    EXPECT_GE(std::stoi(Field(report, "ms")), 800);
    EXPECT_EQ(Field(report, "movingPresented"), "11");
    EXPECT_EQ(Field(report, "movingRendered"), "11");
    EXPECT_EQ(Field(report, "focus"), "1");
    EXPECT_EQ(Field(report, "focusEvents"), "1");
    EXPECT_EQ(Field(report, "lastFocus"), "1");
    EXPECT_EQ(Field(report, "middle"), "fff6e9");
    EXPECT_EQ(Field(report, "bar"), "000000");
    EXPECT_EQ(Field(report, "held"), "1");
    EXPECT_EQ(Field(report, "pointer"), "113,300");
    EXPECT_EQ(Field(report, "pauses"), "PR");
    EXPECT_EQ(Field(report, "quit"), "1");
    EXPECT_EQ(report.find("child-crashed"), std::string::npos);
}

TEST(SdlWindowBackendTest, ReportsFailureInOneLineWithoutADisplay) {
    const std::string report = InChild([]() -> std::string {
        setenv("DISPLAY", ":987654", 1);  // nothing listens there
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        Log::SetConsoleEnabled(false);
        SdlWindowBackend window;
        const bool ok = window.Init();
        return std::string(ok ? "init=1" : "init=0") + "|" + window.LastError();
    });
    EXPECT_EQ(report.substr(0, 7), "init=0|") << report;
    EXPECT_NE(report.find("no display"), std::string::npos) << report;
    EXPECT_EQ(report.find('\n'), std::string::npos) << report;
}

// Under Xvfb OpenGL is always rasterised on the CPU, so the window draws with the software renderer
// unless told otherwise; whichever renderer it has, it says which in one line, shows the game's picture,
// and a scene that moves every frame is presented every frame at the frame rate, even with vsync
// asked for and no display to wait for.
TEST(SdlWindowBackendTest, ChoosesItsRendererSaysWhichAndPacesMovingFramesUnderXvfb) {
    Xvfb x;
    if (!x.Start()) GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): window renderer test skipped";
    struct Case {
        RendererChoice::Request request;
        const char* env;       // QUARROW_RENDERER, nullptr for unset
        const char* software;  // "1", "0", or "" when either may come (no OpenGL on the machine)
        const char* line;      // the start of the renderer's log line
        bool warned;           // a warning about QUARROW_RENDERER
    };
    const Case cases[] = {
        {RendererChoice::Request::Auto, nullptr, "1", "Window: renderer software", false},
        {RendererChoice::Request::Auto, "software", "1", "Window: renderer software, as QUARROW_RENDERER asks", false},
        {RendererChoice::Request::Auto, "fastest", "1", "Window: renderer software", true},
        {RendererChoice::Request::Software, "accelerated", "1", "Window: renderer software, as QUARROW_RENDERER asks", false},
        {RendererChoice::Request::Accelerated, nullptr, "", "Window: renderer ", false},
    };
    const std::string display = x.Display();
    for (const Case& c : cases) {
        const std::string report = InChild([display, c]() -> std::string {
            setenv("DISPLAY", display.c_str(), 1);
            if (c.env) {
                setenv(RendererChoice::kEnvironmentVariable, c.env, 1);
            } else {
                unsetenv(RendererChoice::kEnvironmentVariable);
            }
            Log::SetConsoleEnabled(false);
            std::string line;
            bool warned = false;
            Log::AddListener([&line, &warned](const std::string& message, const std::string&, LogType type) {
                if (message.rfind("Window: renderer", 0) == 0) line = message;
                if (type == LogType::Warning && message.find(RendererChoice::kEnvironmentVariable) != std::string::npos) warned = true;
            });
            SceneManager::Reset();
            Application::ClearQuitRequest();
            GameObject* camGo = GameObject::Create("Main Camera");
            camGo->GetTransform()->SetPosition({0, 0, 10});
            Camera* cam = camGo->AddComponent<Camera>();
            cam->backgroundColor = *Color::FromHex("#FFF6E9");
            SdlWindowBackend window;
            SdlWindowBackend::Options o;
            o.width = 270;
            o.height = 480;
            o.vsync = true;
            o.renderer = c.request;
            if (!window.Init(o)) return "init=0 error=" + window.LastError();
            std::string r = "init=1 software=" + std::to_string(window.IsSoftware() ? 1 : 0) + " warned=" + (warned ? "1" : "0");
            window.RunFrames(2);
            auto* blink = camGo->AddComponent<Blinker>();
            blink->camera = cam;
            const std::int64_t before = window.FramesPresented();
            const std::uint64_t t0 = SDL_GetTicks64();
            window.RunFrames(30);
            r += " ms=" + std::to_string(SDL_GetTicks64() - t0);
            r += " presented=" + std::to_string(window.FramesPresented() - before);
            blink->SetEnabled(false);
            cam->backgroundColor = *Color::FromHex("#FFF6E9");
            window.RunFrames(1);
            Uint32 px = 0;
            SDL_Rect middle{135, 240, 1, 1};
            SDL_RenderSetViewport(window.Drawer()->Native(), nullptr);
            SDL_RenderReadPixels(window.Drawer()->Native(), &middle, SDL_PIXELFORMAT_RGB888, &px, 4);
            char hex[32];
            std::snprintf(hex, sizeof hex, " middle=%06x", px & 0xFFFFFFu);
            r += hex;
            window.Shutdown();
            return r + " |" + line;
        });
        SCOPED_TRACE(report);
        ASSERT_EQ(Field(report, "init"), "1");
        const std::string line = report.substr(report.find('|') + 1);
        EXPECT_EQ(line.rfind(c.line, 0), 0u);
        if (*c.software) {
            EXPECT_EQ(Field(report, "software"), c.software);
        } else if (Field(report, "software") == "1") {
            EXPECT_NE(line.find("no accelerated renderer could be created"), std::string::npos);
        }
        EXPECT_EQ(Field(report, "warned"), c.warned ? "1" : "0");
        // 30 frames at 60 a second: half a second, not a loop that spins through them.
        EXPECT_EQ(Field(report, "presented"), "30");
        EXPECT_GE(std::stoi(Field(report, "ms")), 400);
        EXPECT_EQ(Field(report, "middle"), "fff6e9");
        EXPECT_EQ(report.find("child-crashed"), std::string::npos);
    }
}
