#include "FontWarmUp.h"

#include <fontconfig/fontconfig.h>

// Qt finds its fonts through fontconfig, whose first call parses every file
// of the configuration and maps the font caches. fontconfig makes its one
// configuration safely from any thread, so Qt's own call later finds it
// made.
FontWarmUp::FontWarmUp() : m_thread([] { FcInit(); })
{
}

FontWarmUp::~FontWarmUp()
{
    Finish();
}

void FontWarmUp::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
}
