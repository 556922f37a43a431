#pragma once

#include <memory>

#include "engine/core/Coroutine.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

// A form button: shows the form's picture and a selection border, and on a
// press squashes, flashes its background and locks itself for a moment.
class BtnSelectAnimal : public Engine::Component {
public:
    static constexpr float DURATION = 0.4f;  // seconds of the flash
    static constexpr const char* FLASH_SHADER = "S_UIFlash";
    static constexpr const char* PERCENT = "_Percent";

    // ---- Set in the scene
    Engine::Ref<Engine::Image> _preview;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::GameObject> _border;
    int _index = 0;

    void SetInfo(Engine::SpritePtr preview);
    void OnClick();
    void ChangeState(bool isSelected);
    Engine::Material* FlashMaterial() const { return _material.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResetMotion();
    Engine::Routine Unlock();
    Engine::Routine Flash();

    Engine::MaterialPtr _material;
};

// A button that also reports being held: pressed, then every hold threshold
// while the pointer stays down, then released.
class HoldableButton : public Engine::Component,
                       public Engine::IPointerDownHandler,
                       public Engine::IPointerUpHandler {
public:
    std::function<void()> OnButtonPressed;
    std::function<void()> OnButtonHold;
    std::function<void()> OnButtonRelease;
    float _holdThreshold = 0.15f;  // seconds of real time

    bool IsPressed() const { return _isPressed; }

    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    Engine::Routine HoldCheck();

    bool _isPressed = false;
};
