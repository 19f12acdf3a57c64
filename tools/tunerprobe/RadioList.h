#pragma once

#include <ostream>

// Lists the RTL-SDR dongles librtlsdr finds (why one is not used: the DVB
// driver holds it, no permission, busy) and the V4L2 radio receivers of
// /dev as the radio module sees them (the band, its units, how it seeks,
// the sound device), and which tuner the module would use under the
// current settings. 0 when a radio is usable,
// 1 when the module would use the simulated tuner or a named radio that
// does not open.
int ListRadios(std::ostream& out);
