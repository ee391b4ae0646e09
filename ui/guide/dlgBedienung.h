#pragma once

#include <QWidget>

// The built-in user guide. One instance at most, reached through instance().
class dlgBedienung : public QWidget
{
    Q_OBJECT
public:
    static dlgBedienung* instance();
    static bool exists();
    void Show();

private:
    dlgBedienung();
};
