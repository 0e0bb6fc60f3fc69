// How a person is shown what to do and how the tap comes back: offering movable tokens (ring, values,
// tap area) with the hint of Hard's move, the turn arrow and tappable dice, and the small display operations the whole engine
// uses for token sizes, draw layers, wall markers and a side's dice.
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"

// Puts a side's choice of moves in front of whoever plays it, and holds the small switches that
// show or hide rings, tap areas, dice, arrows and wall markers. A computer side goes straight to
// ComputerChoice and nothing is recorded as offered. For a person the list is kept in offered_ and
// offeredSide_, the pair HintMove reads and WithdrawOffer clears, and each entry gets its values,
// ring and tap area. A lone entry is also played at once through PerformMyTurn, after OfferToken
// has handed the token its values.
void GamePlayManager::HighLight(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken) {
  DiceColliderFalse();
  if (IsCpuSide(_playerIndex)) {
    ComputerChoice(_playerIndex, movebleToken);
    return;
  }
  offered_ = ToCore(movebleToken);
  offeredSide_ = _playerIndex;
  if (MoveHint::instance) MoveHint::instance->Offered();
  if (movebleToken.size() == 1) {
    OfferToken(_playerIndex, movebleToken.front());
    if (const TokenController* tc = Token(_playerIndex, movebleToken.front().id))
      PerformMyTurn(movebleToken.front().id, _playerIndex, tc->diceList);
    return;
  }
  for (const MovebleToken& entry : movebleToken) OfferToken(_playerIndex, entry);
}

// offeredSide_ doubles as the flag that an offer stands, with -1 for none, so a second call does
// not reach MoveHint again.
void GamePlayManager::WithdrawOffer() {
  if (offeredSide_ < 0) return;
  offeredSide_ = -1;
  offered_ = core::MovableList{};
  if (MoveHint::instance) MoveHint::instance->Withdrawn();
}

// The pick's entry is an index into offered_, so it holds only until that list changes; MoveHint
// turns it into a token id at once. An offer to a side that is no longer on turn gives no hint.
std::optional<core::ComputerPick> GamePlayManager::HintMove() const {
  if (offeredSide_ < 0 || offeredSide_ != TURN_INDEX || offered_.n == 0) return std::nullopt;
  return core::Hint(Snap(), offered_);
}

void GamePlayManager::OfferToken(int32_t _playerIndex, const MovebleToken& entry) {
  SetDiceValueTextOnToken(_playerIndex, entry.id, entry.MovebleDiceList);
  TokenEligibleToRoted(_playerIndex, entry.id);
  TokenColliderEneble(_playerIndex, entry.id);
}

void GamePlayManager::SetDiceValueTextOnToken(int32_t _playerId, int32_t _tokenId, const std::vector<int32_t>& _dice) {
  if (TokenController* tc = Token(_playerId, _tokenId)) tc->SetDiceValueText(_dice);
}

void GamePlayManager::TokenEligibleToRoted(int32_t _playerId, int32_t _tokenId) {
  TokenController* tc = Token(_playerId, _tokenId);
  if (!tc) return;
  if (tav::Node* ring = tc->RingNode()) ring->SetActive(true);
  tc->isEligibleToRoted = true;
}

void GamePlayManager::TokenColliderEneble(int32_t _playerId, int32_t _tokenId) {
  if (TokenController* tc = Token(_playerId, _tokenId))
    if (tav::TapArea* tap = tc->Tap()) tap->enabled = true;
}

// Works on all of the side's tokens, not just the offered ones, so no record is needed of which
// tap areas were opened. Rings and isEligibleToRoted are left to DisableRotation.
void GamePlayManager::TokenColliderDeseble(int32_t _playerId) {
  ForEachToken(_playerId, [](TokenController* tc) {
    if (tav::TapArea* tap = tc->Tap()) tap->enabled = false;
  });
}

void GamePlayManager::DisableRotation(int32_t _playerIndex) {
  ForEachToken(_playerIndex, [](TokenController* tc) {
    tc->isEligibleToRoted = false;
    if (tav::Node* ring = tc->RingNode()) ring->SetActive(false);
  });
}

// Goes by TURN_INDEX, so it has to run before the turn moves on, or another side's texts are
// cleared instead.
void GamePlayManager::CleanTextOnToken() {
  ForEachToken(TURN_INDEX, [](TokenController* tc) { tc->ClearTextOnToken(); });
}

void GamePlayManager::DisableChoice() {
  if (choiceDiceInMove) choiceDiceInMove->SetActive(false);
}

void GamePlayManager::WallHighlighterOn(int32_t _token_Globale_Position) {
  // The markers are children in the order of the global positions: square 37 is child 37.
  if (tilesWallHighLighter)
    if (tav::Node* marker = tilesWallHighLighter->Child(_token_Globale_Position)) marker->SetActive(true);
}

void GamePlayManager::WallHighlighterOff(int32_t _token_Globale_Position) {
  if (tilesWallHighLighter)
    if (tav::Node* marker = tilesWallHighLighter->Child(_token_Globale_Position)) marker->SetActive(false);
}

// The plain size on a square. PlacePicture goes down to 0.3 for two tokens side by side and back
// to 0.4 when they part.
void GamePlayManager::TokenScaleMangedToOutOfNest(int32_t _playerIndex, int32_t _tokenId) {
  if (TokenController* tc = Token(_playerIndex, _tokenId)) tc->node->localScale = {0.4f, 0.4f, 0};
}

void GamePlayManager::TokenScaleManagedOnKillTime(int32_t _playerTurn, int32_t _tokenId) {
  if (TokenController* tc = Token(_playerTurn, _tokenId)) tc->node->localScale = {0.46f, 0.46f, 0};
}

void GamePlayManager::TokenLayerManaged(int32_t _playerIndex, int32_t _tokenId) {
  if (TokenController* tc = Token(_playerIndex, _tokenId)) tc->SetTokenLayerToNormal();
}

void GamePlayManager::LayerResetOnAllToken() {
  for (int32_t i = 0; i < SideCount(); ++i)
    ForEachToken(i, [](TokenController* tc) { tc->SetTokenLayerToNormal(); });
}

void GamePlayManager::DiceColliderTrue(int32_t _playerId) {
  if (_playerId < 0 || _playerId >= SideCount()) return;
  if (tav::Node* arrow = Arrow(_playerId)) arrow->SetActive(true);
  if (tav::TapArea* tap = DiceTap(_playerId)) tap->enabled = true;
  PlayerTurnDiceTrue(_playerId);
}

// Takes the arrow and the tap from every side but leaves the dice in view; PlayerTurnDiceFalse is
// what hides them.
void GamePlayManager::DiceColliderFalse() {
  for (int32_t i = 0; i < SideCount(); ++i) {
    if (tav::Node* arrow = Arrow(i)) arrow->SetActive(false);
    if (tav::TapArea* tap = DiceTap(i)) tap->enabled = false;
  }
}

void GamePlayManager::PlayerTurnDiceTrue(int32_t _playerId) {
  if (DiceController* dice = Dice(_playerId)) dice->IncreaseAlphaOfUsedDice();
  if (tav::Node* dices = Dices(_playerId)) dices->SetActive(true);
}

void GamePlayManager::PlayerTurnDiceFalse(int32_t _playerId) {
  if (tav::Node* dices = Dices(_playerId)) dices->SetActive(false);
}

void GamePlayManager::PlayerDiceAlphLow(int32_t _playerId, int32_t _dice) {
  if (DiceController* dice = Dice(_playerId)) dice->DecreaseAlphaOfUsedDice(_dice);
}
