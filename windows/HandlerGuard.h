#pragma once

#include "windows/Dialogs.h"

#include <exception>
#include <utility>

// Every event handler runs through here: an error ends the handler and its message is
// shown in the error box, and no exception ever reaches Qt's event loop.
template <typename Handler>
void RunGuarded(Dialogs& dialogs, QWidget* owner, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        dialogs.showError(owner, QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs.showError(owner, QStringLiteral("Unknown error"));
    }
}
