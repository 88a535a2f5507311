#pragma once
#include "engine/core/Behaviour.h"

// Marks a saw: a whip segment whose trigger it enters is cut there (WrWhipBone). No fields, no behaviour.
class WrSaw : public Engine::Behaviour {};
