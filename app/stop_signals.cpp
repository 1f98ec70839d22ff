/*
 * Keeps the latest SIGTERM or SIGINT in a flag, written by the handler and polled through
 * Received, while a Stop_Signals object lives.
 */
#include "app/stop_signals.h"

namespace {
volatile std::sig_atomic_t Stop_Signal = 0;

void Record_Stop(int signal) { Stop_Signal = signal; }
}  // namespace

Stop_Signals::Stop_Signals() {
  Stop_Signal = 0;
  struct sigaction action {};
  action.sa_handler = &Record_Stop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, &Previous_Term_);
  sigaction(SIGINT, &action, &Previous_Int_);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  // Unblocking comes after both handlers are installed, so a pending signal is recorded instead of
  // ending the process.
  sigprocmask(SIG_UNBLOCK, &stop, &Previous_Mask_);
}

Stop_Signals::~Stop_Signals() {
  sigprocmask(SIG_SETMASK, &Previous_Mask_, nullptr);
  sigaction(SIGTERM, &Previous_Term_, nullptr);
  sigaction(SIGINT, &Previous_Int_, nullptr);
}

int Stop_Signals::Received() { return Stop_Signal; }
