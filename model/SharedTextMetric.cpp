#include "model/SharedTextMetric.h"

SharedTextMetric::SharedTextMetric(const TEXTMETRICA& metric) : m_record(metric) {}
