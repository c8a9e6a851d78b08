#pragma once
// The whole core in one include.
#include "engine/core/Behaviour.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OpTable.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Steps.h"
#include "engine/core/Task.h"
