// The animal catalogue and its stored progress: the one long-lived owner of every playable animal's
// record, which copies each animal's progress between the catalogue and the preference store.
#pragma once

#include <string>
#include <vector>

#include "core/ArtRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace bf {

class GameObject;

class CharacterManager : public Component {
 public:
  struct CharacterAttribute {
    float Health = 0;
    float Damage = 0;
    float Defence = 0;
    float MovementSpeed = 0;
  };

  struct CharacterSpecailAttack {
    ArtRef<Sprite> AttackImage;
    std::string Name;
    int Damage = 0;
    int price = 0;
  };

  struct CharacterTexture {
    ArtRef<Sprite> AnimalSprite;
    ArtRef<Texture> AnimalTexture;
    int TexturePrice = 0;
    int isLock = 0;  // non-zero: the skin is owned
  };

  struct Character {
    int CharacterId = 0;
    SceneArtRef<GameObject> CharacterModel;  // a template
    std::string CharacterName;
    int CharacterLevel = 0;
    float CurrentCharacterXP = 0;
    int Price = 0;
    bool IsLock = false;
    bool IsSelected = false;
    Vector2 CameraFar;
    CharacterAttribute CharacterSkills;
    std::vector<CharacterSpecailAttack> CharacterAttack;
    std::vector<CharacterTexture> CharacterTextures;
  };

  static inline Published<CharacterManager> Instance;

  std::vector<Character> Characters;
  int LockStatus = 0;
  int SelectedStatus = 0;

  void Awake() override;

  void ResetCharacterData();
  // Writes one animal's progress; an index outside the catalogue writes nothing and logs an error.
  void SaveCharacterData(int index);
  void LoadCharacterData();
  // First start: the defaults of a fresh installation and every animal's designed progress, saved as
  // one transaction; later starts finish a first start that an older build left half-done, then load.
  void StartProgress();

  // The animal at `index`, or null when the index is outside the catalogue.
  Character* CharacterAt(int index);
  // The first animal marked selected, in catalogue order; -1 when none is.
  int FirstSelectedIndex() const;

 private:
  void WriteCharacter(int index);
  void FinishFirstStart();
  void CheckLoadedStats(int index, const Character& designed);
};

}  // namespace bf
