// COM's per-thread initialisation count and concurrency model. Nothing else of COM is provided.
#include <ce/com.h>

namespace {

// COINIT_MULTITHREADED is not listed because its value is 0 and no mask can test for it.
constexpr DWORD known_flags = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

struct com_thread_state {
  unsigned count = 0;
  DWORD model = COINIT_MULTITHREADED;
};

thread_local com_thread_state state;

}  // namespace

HRESULT WINAPI CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  if (pvReserved || (dwCoInit & ~known_flags) != 0) return E_INVALIDARG;
  // With multithreaded being 0, the apartment bit alone tells the models apart; the other flags
  // may differ between nested calls.
  const DWORD model = dwCoInit & COINIT_APARTMENTTHREADED;
  // At count 0 the model is chosen anew, so a thread that has balanced its calls may switch.
  if (state.count == 0) {
    state.model = model;
    state.count = 1;
    return S_OK;
  }
  if (state.model != model) return RPC_E_CHANGED_MODE;
  ++state.count;
  return S_FALSE;
}

void WINAPI CoUninitialize() {
  if (state.count > 0) --state.count;
}
