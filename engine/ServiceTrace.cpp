/*
 * Defines the one tracer pointer that TraceService reads, initially null.
 */
#include "engine/ServiceTrace.h"

ServiceTracer g_ServiceTracer = nullptr;
