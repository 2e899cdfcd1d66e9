#pragma once

// Asks the system to power off. Every test uses a fake.
class SystemShutdown {
public:
    virtual ~SystemShutdown() = default;
    virtual bool powerOff() = 0;
};

// systemd-logind's PowerOff over D-Bus, "systemctl poweroff" when that is refused.
class LogindShutdown : public SystemShutdown {
public:
    bool powerOff() override;
};
