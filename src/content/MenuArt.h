// The pictures and models the menu shows, made in code: each playable animal's model template (a
// low-poly body with an AnimalBody), its skins and skin swatches, the attack icons, and the menu's
// small icons (coin, diamond, browse arrows; panels and padlocks are the widget kit's). Catalogue
// entries whose art is already resolved are left alone, so a fuller art library can resolve the
// catalogue first.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/CharacterManager.h"
#include "platform/render/Texture.h"

namespace bf {

class GameObject;

namespace menuart {

// Fills the skin textures, skin swatches and attack icons that are still unresolved.
void ResolveAnimalArt(std::vector<CharacterManager::Character>& animals);

// Lends the showroom its stand-in model for every animal whose model is missing or is a playable
// template (one carrying an AnimalController would take the player's input on the stand). The loan
// is held by an object of the scene being built and given back when that scene ends, so the
// mission resolves and plays its own templates.
void LendShowroomModels(CharacterManager& owner);

// A model template for a catalogue model name ("wolf", "fox", "bear", "lion", "tiger"; anything
// else gets the wolf's shape), scaled by `scale`. Made once per engine and name.
GameObject* AnimalTemplate(std::string_view model, float scale = 1.0f);
std::shared_ptr<Texture> SkinTexture(std::string_view name);
std::shared_ptr<Sprite> SkinSwatch(std::string_view name);
std::shared_ptr<Sprite> AttackIcon(std::string_view name);

std::shared_ptr<Sprite> Coin();
std::shared_ptr<Sprite> Diamond();
// A left or right chevron for the browse buttons.
std::shared_ptr<Sprite> Arrow(bool right);

}  // namespace menuart
}  // namespace bf
