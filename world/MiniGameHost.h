// The stand-alone mini-game host: plays the mini-game entry chosen in the
// main menu's mini-games dialog inside the mini-game scene, which owns it.
// Its play is not built here: each operation does nothing and the state
// stays 0. The scene reads the state: while it is 1 a veil covers the
// scene.
#pragma once

class engResourceSet;

class CMiniGameHost {
 public:
  virtual ~CMiniGameHost() = default;

  virtual void SetResourceManager(engResourceSet* /*resources*/) {}
  // Subscribes to the buttons of the mini-game layer.
  virtual void BindButtons() {}
  // Starts the chosen entry.
  virtual void Enter() {}
  virtual void Update(float /*dt*/) {}
  virtual void Render() {}
  // Saves the current entry's state and ends its play.
  virtual void Leave() {}
  virtual int GetState() const { return 0; }
};
