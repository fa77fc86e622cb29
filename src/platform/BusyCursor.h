#pragma once
#include <functional>

// The hourglass while a long step runs (a sheet being built), put back on
// every way out, a failure included. The widgets layer installs what shows
// and restores it (BusyCursorUi::instala); without it, nothing shows.
class BusyCursor
{
public:
    BusyCursor() : m_ativo(bool(mostra))
    {
        if (m_ativo)
            mostra(true);
    }
    ~BusyCursor()
    {
        if (m_ativo)
            mostra(false);
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    // Shows the busy pointer (true) or takes back one shown (false).
    inline static std::function<void(bool)> mostra;

private:
    const bool m_ativo;
};
