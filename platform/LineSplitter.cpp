/*
 * Scans each byte and sends every finished line as EntireLine, then sends the unfinished tail
 * again as BeginningOfLine after each piece. lastWasCR_ carries over between pieces, so "a\r"
 * followed by "\nb" reports "a" once, and then "b" as a beginning.
 */
#include "platform/LineSplitter.h"

void LineSplitter::feed(const QByteArray& piece)
{
    if (piece.isEmpty())
        return;
    for (const char byte : piece) {
        if (byte == '\n' && lastWasCR_) {
            lastWasCR_ = false;
            continue;
        }
        lastWasCR_ = byte == '\r';
        if (byte == '\r' || byte == '\n') {
            sink_(QString::fromUtf8(tail_), Kind::EntireLine);
            tail_.clear();
        } else if (byte != '\0') {
            tail_.append(byte);
        }
    }
    if (!tail_.isEmpty())
        sink_(QString::fromUtf8(tail_), Kind::BeginningOfLine);
}

void LineSplitter::finish()
{
    if (!tail_.isEmpty())
        sink_(QString::fromUtf8(tail_), Kind::EntireLine);
    tail_.clear();
    lastWasCR_ = false;
}
