/*
 * Checks how an orthographic camera converts between world, viewport and screen space, and how
 * cameras are found and filtered by tag, enabled state and layer. Tests build their cameras
 * through the fixture's MakeCamera, set the screen size first where pixels matter, and compare
 * points within a tolerance. Scene and screen size are global state, so the fixture resets the
 * scene around each test and puts the screen back to 540 × 960 afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::Reset(); }
    void TearDown() override {
        SceneManager::Reset();
        Screen::SetSize(540, 960);
    }
    // The camera turns about z only, so it keeps looking down −z and a point's depth depends on z
    // alone. The default size of 5 is half the view height in world units.
    Camera* MakeCamera(Vector3 pos, float zDegrees, Rect rect = {0, 0, 1, 1}, float size = 5) {
        GameObject* go = GameObject::Create("cam");
        go->GetTransform()->SetPosition(pos);
        go->GetTransform()->SetLocalEulerAngles({0, 0, zDegrees});
        Camera* c = go->AddComponent<Camera>();
        c->rect = rect;
        c->orthographicSize = size;
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Shape {
    int w, h;
};

}  // namespace

TEST_F(CameraTest, ConversionsRoundTripOnEveryScreenShapeAndViewport) {
    const Shape shapes[] = {{540, 960}, {1000, 1000}, {2400, 1080}};
    const Rect viewports[] = {{0, 0, 1, 1}, {0.1f, 0, 0.8f, 1}, {0.2f, 0.25f, 0.5f, 0.5f}};
    const float angles[] = {0, 30, -90};
    const Vector3 points[] = {{0, 0, 0}, {3.5f, -2, 0}, {-7, 4.25f, 1}, {100, 50, -2}};
    for (const Shape& s : shapes) {
        Screen::SetSize(s.w, s.h);
        for (const Rect& vp : viewports) {
            for (float angle : angles) {
                Camera* cam = MakeCamera({1.5f, -2, 10}, angle, vp, 6);
                for (const Vector3& p : points) {
                    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " vp.w=" << vp.width << " angle=" << angle);
                    const Vector3 screen = cam->WorldToScreenPoint(p);
                    ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f);
                    const Vector3 vp3 = cam->WorldToViewportPoint(p);
                    ExpectNear(cam->ViewportToWorldPoint(vp3), p, 1e-3f);
                    ExpectNear(cam->ViewportToScreenPoint(vp3), screen, 1e-2f);
                    ExpectNear(cam->ScreenToViewportPoint(screen), vp3, 1e-5f);
                    EXPECT_NEAR(screen.z, 10 - p.z, 1e-4f);  // distance in front (the camera looks down −z)
                }
                // The camera goes before the next case, so the 27 combinations of screen, viewport
                // and angle never share a scene.
                DestroyImmediate(cam->GetGameObject());
            }
        }
    }
}

TEST_F(CameraTest, KnownPointsLandWhereTheViewportSaysOnPortraitAndUltraWideScreens) {
    // The cases with a viewport of {0.1, 0, 0.8, 1} show its effect: on 540 px it is a strip that
    // starts at x = 54 and is 432 px wide. Half its width is 5 × 432 / 960 = 2.25 units, so world
    // x = -2.25 lands on pixel 54.
    struct Case {
        Shape screen;
        Rect viewport;
        Vector3 world;
        Vector3 expectScreen;
    };
    // Camera at (0, 0, 10), orthographic size 5: the view is 10 units high.
    const Case cases[] = {
        {{540, 960}, {0, 0, 1, 1}, {0, 0, 0}, {270, 480, 10}},
        {{540, 960}, {0, 0, 1, 1}, {0, 5, 0}, {270, 960, 10}},
        {{540, 960}, {0, 0, 1, 1}, {-5 * 540.0f / 960.0f, -5, 0}, {0, 0, 10}},
        {{2400, 1080}, {0, 0, 1, 1}, {5 * 2400.0f / 1080.0f, 0, 0}, {2400, 540, 10}},
        {{540, 960}, {0.1f, 0, 0.8f, 1}, {0, 0, 0}, {270, 480, 10}},
        {{540, 960}, {0.1f, 0, 0.8f, 1}, {-5 * 432.0f / 960.0f, 5, 0}, {54, 960, 10}},
        {{1000, 1000}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0}, {750, 750, 10}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.screen.w, c.screen.h);
        Camera* cam = MakeCamera({0, 0, 10}, 0, c.viewport);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.expectScreen, 1e-2f);
        DestroyImmediate(cam->GetGameObject());
    }
}

TEST_F(CameraTest, PositionAndRotationMoveTheView) {
    Screen::SetSize(540, 960);
    Camera* moved = MakeCamera({2, 3, 10}, 0);
    ExpectNear(moved->WorldToScreenPoint({2, 3, 0}), {270, 480, 10}, 1e-3f);
    // Turned 90° counter-clockwise, a point above the camera shows to its right.
    Camera* turned = MakeCamera({0, 0, 10}, 90);
    // One unit is 960 / 10 = 96 px, so a point one unit away shows 96 px from the centre.
    const Vector3 s = turned->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(s.x, 270 + 96, 1e-2f);
    EXPECT_NEAR(s.y, 480, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* game = MakeCamera({0, 0, 10}, 0);
    game->GetGameObject()->SetTag("GameCamera");
    // A camera with another tag does not stand in when no main camera exists.
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* main = MakeCamera({0, 0, 10}, 0);
    main->GetGameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_EQ(Camera::AllCamerasCount(), 2);
    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{game});
    main->SetEnabled(true);
    // The pointer main dangles from here on, so only the result of the lookup is checked.
    DestroyImmediate(main->GetGameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, CullingMaskSelectsLayers) {
    Camera* cam = MakeCamera({0, 0, 10}, 0);
    EXPECT_TRUE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(31));
    cam->cullingMask = (1 << 5) | (1 << 8);
    EXPECT_FALSE(cam->DrawsLayer(0));
    EXPECT_TRUE(cam->DrawsLayer(5));
    EXPECT_TRUE(cam->DrawsLayer(8));
    // The layers tested above fit bits 0 to 31 of the mask. Layer 32 has to give false without a
    // 32-bit shift by 32, which C++ leaves undefined.
    EXPECT_FALSE(cam->DrawsLayer(32));
}
