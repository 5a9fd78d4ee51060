// The application dialog: the standard dialog shell under the application-dialog shell.
#pragma once

#include "AppStdDialogImplBase.h"
#include "StdDialogImpl.h"

template <class T, UINT t_shidiFlags, bool t_bModal>
class CAppStdDialogImpl
    : public CAppStdDialogImplBase<T, CStdDialogImpl<T, t_shidiFlags, t_bModal>, t_shidiFlags, t_bModal> {};
