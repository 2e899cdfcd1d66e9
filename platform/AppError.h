#pragma once

#include <QString>
#include <stdexcept>

// An error whose message is what the user sees in the error box.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
