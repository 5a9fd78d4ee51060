// The application-window part of an application dialog.
#pragma once

#include "AppWindowBase.h"

template <class T>
class CAppDialog : public CAppWindowBase<T> {};
