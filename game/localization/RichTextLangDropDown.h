#pragma once
// The language drop-down of rich-text panels; it behaves as LangDropDown.
#include "game/localization/LangDropDown.h"

namespace game {

class RichTextLangDropDown : public LangDropDown {};

}  // namespace game
