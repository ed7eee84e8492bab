#pragma once

#include "game/tutorial/ATutorial.h"

namespace zindo {

// The "checkPointTutorial2" bubble on the first checkpoint: its text while checkpoint 1 has never been
// reached, an empty picture (and no camera glide) once it has.
class CheckPointTutorial2 : public ATutorial {
public:
    static constexpr const char* CHECK_POINT_TUTORIAL2 = "checkPointTutorial2";
    static constexpr const char* NAME = CHECK_POINT_TUTORIAL2;

    CheckPointTutorial2(CoreContext& context, Translator translate);

    std::shared_ptr<fw::DisplayObject> getImage() override;

private:
    bool neverReached() const;
};

}  // namespace zindo
