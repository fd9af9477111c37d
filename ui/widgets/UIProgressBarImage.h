#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/widgets/UIProgressBarBase.h"

// A bar drawn as an image filled by the progress.
class UIProgressBarImage : public UIProgressBarBase {
    QV_COMPONENT(UIProgressBarImage)

public:
    Engine::Ref<Engine::Image> ProgressImage;

    void SetProgress(float progress) override;
};
