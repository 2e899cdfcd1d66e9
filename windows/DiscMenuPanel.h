#pragma once

#include "disc/DiscMenuSettings.h"
#include "disc/DiscPlan.h"
#include "disc/DiscProject.h"

#include <QGroupBox>
#include <QImage>
#include <QList>

class Dialogs;
class DiscMenuPictures;
class FittedPictureLabel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The disc window's menu: on or off (on by default for two titles or more), its heading, its
// theme or a picture of the user's, and a preview of each page as the player will show it,
// drawn by the menu library as the run draws it and redrawn as the titles and the text change.
// The titles' pictures are taken in the background; until then a page shows placeholders.
class DiscMenuPanel : public QGroupBox {
    Q_OBJECT
public:
    DiscMenuPanel(Dialogs& dialogs, const QString& programFolder, QWidget* parent = nullptr);

    DiscMenuSettings settings() const;
    void showSettings(const DiscMenuSettings& settings);
    // The disc as the window holds it: the check box follows the title count unless chosen,
    // and the preview is drawn again.
    void showDisc(const DiscProject& project, const DiscPlan& plan);

    // The page shown (from 0), the pages there are, and the page as drawn (square pixels of the
    // screen's shape), before it is scaled down to the preview's room; null without a menu.
    int shownPage() const { return page_; }
    int pageCount() const { return int(pages_.size()); }
    QImage shownPageImage() const;
    // Whether the titles' pictures are still being taken.
    bool takingPictures() const;

    void showPage(int page);
    void pickBackground();
    // The preview no taller than height: the whole page fits the room the panel is seen in.
    void limitPreviewHeight(int height);

signals:
    // The user changed a menu setting.
    void edited();

private:
    void redraw();
    void onChoiceToggled(bool on);

    Dialogs& dialogs_;
    DiscMenuPictures* pictures_ = nullptr;
    MenuChoice choice_ = MenuChoice::Automatic;
    bool showing_ = false;
    DiscProject project_;
    DiscPlan plan_;
    QList<QImage> pages_;
    int page_ = 0;

    QCheckBox* menuCheck_ = nullptr;
    QLineEdit* titleEdit_ = nullptr;
    QComboBox* themeCombo_ = nullptr;
    QLineEdit* backgroundEdit_ = nullptr;
    QPushButton* backgroundBrowseButton_ = nullptr;
    FittedPictureLabel* previewLabel_ = nullptr;
    QPushButton* previousPageButton_ = nullptr;
    QPushButton* nextPageButton_ = nullptr;
    QLabel* pageLabel_ = nullptr;
};

// The picture files the background dialog lists first.
inline const QString kMenuBackgroundFilter =
    QStringLiteral("Pictures (*.jpg *.jpeg *.png *.webp *.bmp *.gif *.tif *.tiff);;All files (*)");
