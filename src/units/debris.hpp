#pragma once
#include <array>

#include "platform/behaviour.hpp"
#include "platform/handle.hpp"

// The three debris kinds: pieces that lie still until the burst, fly apart under physics and
// are removed with their object two seconds later.
namespace hg {

// Debris of a dead hero: five 3D pieces, kinematic until "explode".
class HeroPieces : public Cloneable<HeroPieces, Behaviour> {
public:
    Handle<GameObject> p1, p2, p3, p4, p5;  // the children "p1".."p5", found by the burst

    const MessageTable& messages() const override;
    void explode();
};

// Debris of a dead zombie: five 3D pieces, kinematic until "explode".
class Zombiepieces : public Cloneable<Zombiepieces, Behaviour> {
public:
    Handle<GameObject> p1, p2, p3, p4, p5;  // the children "p1".."p5", found by the burst

    const MessageTable& messages() const override;
    void explode();
};

// Debris of the fallen house: ten 2D pieces; the first enabling of this behaviour bursts them.
class houseCrisp : public Cloneable<houseCrisp, Behaviour> {
public:
    Handle<GameObject> p1, p2, p3, p4, p5, p6, p7, p8, p9, p10;  // the children "p1".."p10"

    void start() override;
};

}  // namespace hg
