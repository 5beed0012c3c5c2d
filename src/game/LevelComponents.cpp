/*
 * Connects the names found in level prefabs to component classes and their members, and builds in
 * code the objects that show a stroke and its outcome. Registration gives the registry a string
 * and a pointer to member for each field, so prefab data can fill the field by name.
 * BuildStrokeFeedback needs no prefab: it creates the objects under one parent and assigns the
 * same public fields directly. The line, the cursor and the noise share one drawing area as input,
 * while the result component holds the line and the marks it works with. The cursor and the marks
 * are wired while inactive.
 */
#include "game/LevelComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CheckMark.h"
#include "game/CheckMarksPool.h"
#include "game/DrawLineMouseDrag.h"
#include "game/EraseSoundPlayer.h"
#include "game/EraserCursor.h"
#include "game/EraserCursorShakeAnim.h"
#include "game/FeedbackMark.h"
#include "game/GameItem.h"
#include "game/GameSceneManager.h"
#include "game/IdleAnimation.h"
#include "game/StrokeResultFeedback.h"
#include "ui/PointerDownElement.h"
#include "ui/UIStyle.h"

namespace brenlow::game {

void RegisterLevelComponents() {
    using engine::ComponentRegistry;
    // These strings are the spelling prefab data uses, while code compares the enum values. A new
    // ItemTypes value needs an entry here too, or prefabs have no name for it.
    engine::EnumNames<ItemTypes>::Set({{ItemTypes::Game, "Game"},
                                       {ItemTypes::Animation, "Animation"},
                                       {ItemTypes::MainCollider, "MainCollider"},
                                       {ItemTypes::GameCollider, "GameCollider"},
                                       {ItemTypes::HintPoint, "HintPoint"}});
    // Lower case, unlike the ItemTypes names: a prefab says "sway", not "Sway".
    engine::EnumNames<IdleAnimation::Kind>::Set(
        {{IdleAnimation::Kind::Bob, "bob"}, {IdleAnimation::Kind::Pulse, "pulse"}, {IdleAnimation::Kind::Sway, "sway"}});

    // The strings repeat the members' mixed spelling (gameCamera, SceneWidth, GameLayerGO). A
    // member can be renamed as long as its string stays, since prefabs know only the string.
    ComponentRegistry::Register<GameSceneManager>("GameSceneManager")
        .Field("gameCamera", &GameSceneManager::gameCamera)
        .Field("SceneWidth", &GameSceneManager::SceneWidth)
        .Field("SceneHeight", &GameSceneManager::SceneHeight)
        .Field("GameLayerGO", &GameSceneManager::GameLayerGO)
        .Field("AnimationLayerGO", &GameSceneManager::AnimationLayerGO)
        .Field("gameLayerItems", &GameSceneManager::gameLayerItems)
        .Field("animationLayerItems", &GameSceneManager::animationLayerItems);
    ComponentRegistry::Register<GameItem>("GameItem")
        .Field("itemType", &GameItem::itemType)
        .Field("itemName", &GameItem::itemName)
        .Field("hintPointId", &GameItem::hintPointId);
    ComponentRegistry::Register<IdleAnimation>("IdleAnimation")
        .Field("kind", &IdleAnimation::kind)
        .Field("amplitude", &IdleAnimation::amplitude)
        .Field("period", &IdleAnimation::period);

    // BuildStrokeFeedback sets these same six fields in code, so a field added here needs a value
    // there too, unless its default will do.
    ComponentRegistry::Register<DrawLineMouseDrag>("DrawLineMouseDrag")
        .Field("Line", &DrawLineMouseDrag::Line)
        .Field("lineWidth", &DrawLineMouseDrag::lineWidth)
        .Field("minimumVertexDistance", &DrawLineMouseDrag::minimumVertexDistance)
        .Field("m_LineColor", &DrawLineMouseDrag::m_LineColor)
        .Field("m_UsedCam", &DrawLineMouseDrag::m_UsedCam)
        .Field("m_InputHandler", &DrawLineMouseDrag::m_InputHandler);
    ComponentRegistry::Register<ui::EraserCursor>("EraserCursor")
        .Field("CursorImgGO", &ui::EraserCursor::CursorImgGO)
        .Field("backBtn", &ui::EraserCursor::backBtn)
        .Field("gameCam", &ui::EraserCursor::gameCam);
    // The builder sets both rotations but leaves animDur at the default of the class.
    ComponentRegistry::Register<ui::EraserCursorShakeAnim>("EraserCursorShakeAnim")
        .Field("leftRot", &ui::EraserCursorShakeAnim::leftRot)
        .Field("rightRot", &ui::EraserCursorShakeAnim::rightRot)
        .Field("animDur", &ui::EraserCursorShakeAnim::animDur);
    ComponentRegistry::Register<EraseSoundPlayer>("EraseSoundPlayer")
        .Field("m_InputHandler", &EraseSoundPlayer::m_InputHandler);
    ComponentRegistry::Register<CheckMark>("CheckMark").Field("imgSpr", &CheckMark::imgSpr);
    ComponentRegistry::Register<CheckMarksPool>("CheckMarksPool")
        .Field("checkMarkTemplate", &CheckMarksPool::checkMarkTemplate);
    ComponentRegistry::Register<FeedbackMark>("FeedbackMark")
        .Field("imgSpr", &FeedbackMark::imgSpr)
        .Field("popFrom", &FeedbackMark::popFrom)
        .Field("popTime", &FeedbackMark::popTime)
        .Field("hold", &FeedbackMark::hold)
        .Field("endScale", &FeedbackMark::endScale)
        .Field("fadeTime", &FeedbackMark::fadeTime);
    // The builder does not set errorColor and lineFadeSeconds, so feedback made in code runs with
    // the class defaults for both.
    ComponentRegistry::Register<StrokeResultFeedback>("StrokeResultFeedback")
        .Field("line", &StrokeResultFeedback::line)
        .Field("checkMarks", &StrokeResultFeedback::checkMarks)
        .Field("exitMark", &StrokeResultFeedback::exitMark)
        .Field("missPulseTemplate", &StrokeResultFeedback::missPulseTemplate)
        .Field("errorColor", &StrokeResultFeedback::errorColor)
        .Field("lineFadeSeconds", &StrokeResultFeedback::lineFadeSeconds);
    ComponentRegistry::Register<ui::PointerDownElement>("PointerDownElement");
}

namespace {

// The cursor: a white disc with an ink ring and a dot, readable on every level palette.
constexpr const char* kCursorSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
    R"(<circle cx="48" cy="48" r="40" fill="#FFFFFF" fill-opacity="0.55" stroke="#2B3A55" stroke-width="7"/>)"
    R"(<circle cx="48" cy="48" r="9" fill="#2B3A55"/>)"
    R"(<path d="M48 14 L48 24 M48 72 L48 82 M14 48 L24 48 M72 48 L82 48" stroke="#2B3A55" stroke-width="6")"
    R"( stroke-linecap="round"/></svg>)";

// Above every level item (the level content uses sorting orders up to 4) and the hint markers; the
// marks that tell the result over the line and the cursor.
constexpr int kLineSortingOrder = 40;
constexpr int kCursorSortingOrder = 41;
// Above the cursor, so the picture under the finger does not hide a ring around a missed target.
constexpr int kMissPulseSortingOrder = 42;
constexpr int kExitMarkSortingOrder = 43;
// Highest of the five: where a check mark and a cross overlap, the check mark is on top.
constexpr int kCheckMarkSortingOrder = 44;

// An inactive picture object of `size` world units with its renderer.
engine::SpriteRenderer* MarkObject(const char* name, engine::Transform* parent, const char* picture, float size, int order) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    // Deactivated before a component is added, so the caller can fill in the fields before the
    // object first becomes active. Nothing here activates it again; it stays hidden until the code
    // that shows the mark does so.
    go->SetActive(false);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->sprite = ui::UIStyle::Picture(picture);
    sr->size = {size, size};
    sr->sortingOrder = order;
    return sr;
}

// Expects a renderer whose object is still inactive, as MarkObject leaves it. The five numbers are
// all floats in a row, so two swapped arguments still compile. The times add up to the life of the
// mark: the cross takes 0.18 + 0.6 + 0.5 = 1.28 s, the ring 0.15 + 0.05 + 0.4 = 0.6 s.
FeedbackMark* AddMark(engine::SpriteRenderer* sr, float popFrom, float popTime, float hold, float endScale, float fadeTime) {
    auto* mark = sr->GetGameObject()->AddComponent<FeedbackMark>();
    mark->imgSpr = sr;
    mark->popFrom = popFrom;
    mark->popTime = popTime;
    mark->hold = hold;
    mark->endScale = endScale;
    mark->fadeTime = fadeTime;
    return mark;
}

}  // namespace

// The objects belong to the tree under `parent`; the returned struct holds plain pointers into it,
// which dangle once that tree is destroyed.
StrokeFeedback BuildStrokeFeedback(engine::Transform* parent, engine::Camera* gameCam, ui::PointerDownElement* area,
                                   float sceneWidth) {
    StrokeFeedback out;
    // Sizes below are written for a level 512 units wide and scaled by this factor. For a width of
    // 1024 the factor is 2, so the line becomes 18 units wide and the cursor 80.
    const float unit = sceneWidth / 512.0f;

    engine::GameObject* lineGo = engine::GameObject::Create("StrokeLine", parent);
    auto* lr = lineGo->AddComponent<engine::LineRenderer>();
    lr->sortingOrder = kLineSortingOrder;
    auto* line = lineGo->AddComponent<DrawLineMouseDrag>();
    line->Line = lr;
    line->lineWidth = 9.0f * unit;
    // Scales together with the width, so the spacing stays a third of the line's thickness at any
    // level size.
    line->minimumVertexDistance = 3.0f * unit;
    line->m_LineColor = ui::UIStyle::Stroke();
    line->m_UsedCam = gameCam;
    line->m_InputHandler = area;
    out.line = line;

    // The cursor subscribes to the area when it awakes, so its fields are set while it is still inactive.
    engine::GameObject* cursorGo = engine::GameObject::Create("EraserCursor", parent);
    cursorGo->SetActive(false);
    engine::GameObject* img = engine::GameObject::Create("CursorImg", cursorGo->GetTransform());
    auto* sr = img->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::FromSvg(kCursorSvg, 1.0f);
    // The world size is set here and does not follow from the 96 x 96 canvas of the picture.
    sr->size = {40.0f * unit, 40.0f * unit};
    sr->sortingOrder = kCursorSortingOrder;
    auto* shake = img->AddComponent<ui::EraserCursorShakeAnim>();
    shake->leftRot = {0, 0, -12};
    shake->rightRot = {0, 0, 12};
    // The picture has its own active flag. Turning on the cursor object below wakes the cursor
    // component but leaves the picture hidden until it is switched on separately.
    img->SetActive(false);
    auto* cursor = cursorGo->AddComponent<ui::EraserCursor>();
    cursor->CursorImgGO = img;
    cursor->backBtn = area;
    cursor->gameCam = gameCam;
    // Must come after the three assignments above, because waking is when the cursor subscribes to
    // `backBtn`.
    cursorGo->SetActive(true);
    out.cursor = cursor;

    auto* noise = engine::GameObject::Create("StrokeNoise", parent)->AddComponent<EraseSoundPlayer>();
    noise->m_InputHandler = area;
    out.noise = noise;

    // The pool and the marks hang under this object, so hiding or destroying it takes them along.
    engine::GameObject* resultGo = engine::GameObject::Create("StrokeResult", parent);
    engine::Transform* resultTr = resultGo->GetTransform();
    auto* pool = engine::GameObject::Create("CheckMarks", resultTr)->AddComponent<CheckMarksPool>();
    engine::SpriteRenderer* checkSr = MarkObject("CheckMark", resultTr, "icons/check_mark", 34.0f * unit, kCheckMarkSortingOrder);
    checkSr->GetGameObject()->AddComponent<CheckMark>()->imgSpr = checkSr;
    // The pool gets the inactive object itself as its template, so it must stay alive as long as
    // the pool may use it.
    pool->checkMarkTemplate = checkSr->GetGameObject();
    // The cross pops in, holds while the player looks, and fades where it is.
    FeedbackMark* exit = AddMark(MarkObject("ExitMark", resultTr, "icons/stroke_exit", 30.0f * unit, kExitMarkSortingOrder),
                                 1.8f, 0.18f, 0.6f, 1.0f, 0.5f);
    // The ring grows out of the target once and is gone in about 0.6 s.
    FeedbackMark* ring = AddMark(MarkObject("MissPulse", resultTr, "icons/miss_ring", 56.0f * unit, kMissPulseSortingOrder),
                                 0.7f, 0.15f, 0.05f, 1.5f, 0.4f);
    // The cross is passed as a single mark, since a stroke leaves the region at one place. The
    // ring is passed as a template object, since several targets can be missed at once.
    auto* result = resultGo->AddComponent<StrokeResultFeedback>();
    result->line = line;
    result->checkMarks = pool;
    result->exitMark = exit;
    result->missPulseTemplate = ring->GetGameObject();
    out.result = result;
    return out;
}

}  // namespace brenlow::game
