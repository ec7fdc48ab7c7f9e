#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace tarvex {

// Whether `url` can be opened: its server answers it with 2xx. Nothing of
// the body is read. `done` is called once, from the event loop, unless
// `context` goes first.
void TestUrl(const QUrl& url, QObject* context, std::function<void(bool opened)> done);

}  // namespace tarvex
