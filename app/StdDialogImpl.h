// The standard dialog shell as one layer.
#pragma once

#include "StdDialogImplBase.h"

template <class T, UINT t_shidiFlags, bool t_bModal>
class CStdDialogImpl : public CStdDialogImplBase<T, t_shidiFlags, t_bModal> {};
