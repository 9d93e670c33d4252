#include "effects/floating_text.h"

#include "effects/helper.h"
#include "effects/object_pooler.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/tween/tween_system.h"

void FloatingText::OnCreated() {
    _transform = gameObject();
    // The template is built before this runs, so a missing part is an
    // authoring fault: say so once here instead of on every number.
    if (!textObj || !image || !canvasGroup) {
        platform::Log::Error("The floating text [{0}] misses its textObj, image or canvasGroup",
                             gameObject().name());
    }
}

void FloatingText::SetupFloatingText(const std::string& str, std::string_view sprite,
                                     Color textColor, float pause) {
    if (platform::UiText* text = textObj.Get()) {
        text->text = str;
        text->color = platform::UiColor{textColor.r, textColor.g, textColor.b, textColor.a};
        Helper::SetupTextRectSize(*text);
    }
    if (platform::UiImage* icon = image.Get()) {
        // Hidden when none is given, whatever the last use showed.
        icon->gameObject().SetActive(!sprite.empty());
        if (!sprite.empty()) icon->sprite = std::string(sprite);
    }
    StartRoutine(FloatingAnimCO(pause));
}

platform::Routine FloatingText::FloatingAnimCO(float pause) {
    platform::GameObject* self = _transform.Get();
    platform::UiCanvasGroup* group = canvasGroup.Get();
    if (self && group) {
        const float y0 = self->transform().Position().y;
        platform::GameObject& popped = group->gameObject();
        popped.transform().SetLocalScale(platform::Vec3{0.0f});
        // Opaque from the start, even if an earlier use was cut short.
        group->SetAlpha(1.0f);

        platform::TweenSystem& tweens = scene().Service<platform::TweenSystem>();
        const platform::Ref<platform::UiCanvasGroup> fading = group;
        platform::Sequence sequence = tweens.CreateSequence();
        sequence.Insert(
            0.0f,
            tweens.Scale(popped, platform::Vec3{1.0f}, 0.3f).SetEase(platform::Ease::OutBack));
        sequence.Insert(pause + 0.3f, tweens
                                          .Float(*group, 1.0f, 0.0f, 0.3f,
                                                 [fading](float alpha) {
                                                     if (platform::UiCanvasGroup* g = fading.Get())
                                                         g->SetAlpha(alpha);
                                                 })
                                          .SetEase(platform::Ease::Linear));
        sequence.Join(tweens.MoveHeight(*self, y0 + 2.0f, 0.3f).SetEase(platform::Ease::InQuad));
        co_await platform::Wait::Completion(sequence);
    }

    // Cleared for the next user; the parts may have gone while we waited.
    if (platform::UiText* text = textObj.Get()) text->text.clear();
    if (platform::UiImage* icon = image.Get()) icon->sprite.clear();
    if (platform::UiCanvasGroup* fadedGroup = canvasGroup.Get()) fadedGroup->SetAlpha(1.0f);
    if (ObjectPooler* pooler = ObjectPooler::instance)
        pooler->ReturnToPool(ObjectType::FloatingText, &gameObject());
}
