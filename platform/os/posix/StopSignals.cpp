#include "platform/os/StopSignals.h"

#include <signal.h>

#include <array>
#include <csignal>

namespace quarnel {
namespace {

constexpr std::array Caught{SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t received = 0;
std::array<struct sigaction, Caught.size()> previous{};

extern "C" void OnStopSignal(int) {
    received = 1;
}

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for events that the signal interrupts ends at once.
    action.sa_flags = 0;
    for (std::size_t i = 0; i < Caught.size(); ++i)
        sigaction(Caught[i], &action, &previous[i]);
}

StopSignals::~StopSignals() {
    for (std::size_t i = 0; i < Caught.size(); ++i)
        sigaction(Caught[i], &previous[i], nullptr);
}

bool StopSignals::Received() const {
    return received != 0;
}

// SIGHUP and SIGTERM are how a session ends here.
// By value, as the Windows side takes it to keep.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
void StopSignals::OnSessionEnd(std::function<int()>) {}

}  // namespace quarnel
