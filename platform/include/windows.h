// The device platform's main header.
#pragma once

#include <ce/types.h>
#include <ce/kernel.h>
#include <ce/debug.h>
#include <ce/resources.h>
#include <ce/window.h>
#include <ce/gdi.h>
#include <ce/registry.h>
#include <ce/entry.h>
