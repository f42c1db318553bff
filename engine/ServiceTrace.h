// Which of the program's services are called: each service tells when it is
// made, advanced a frame, drawn and released, to a tracer the wiring test
// installs; without one nothing is done.
#pragma once

enum class EServiceCall { Created, Updated, Drawn, Released };

// Called from any thread (the scene loader fills the registry); must be
// thread-safe.
using ServiceTracer = void (*)(const char* service, EServiceCall call);
extern ServiceTracer g_ServiceTracer;

inline void TraceService(const char* service, EServiceCall call) {
  if (g_ServiceTracer) g_ServiceTracer(service, call);
}
