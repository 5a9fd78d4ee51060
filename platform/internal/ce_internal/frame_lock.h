// Every thread that draws into the frame or reads its pixels holds this lock meanwhile.
#pragma once

#include <mutex>

namespace ce::display {

std::mutex& frame_mutex();

}  // namespace ce::display
