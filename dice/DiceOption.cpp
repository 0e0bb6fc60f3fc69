// DiceOption: placeholder definitions until the owner of this file lands the real ones.
#include "dice/DiceOption.h"

void DiceOption::OnCreated() {}
void DiceOption::SetValueToDiceOptionUI(int32_t, int32_t) {}
void DiceOption::SetPLayerIdAndTokenId(int32_t, int32_t) {}
void DiceOption::DiceOneButtonClick() {}
void DiceOption::DiceTwoButtonClick() {}
