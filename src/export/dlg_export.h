// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Zarvello developers
#pragma once

#include "export_picker.h"

#include <QDialog>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zv {

/// The page name Load proposes for a movie address: the address with its last three characters
/// replaced by "htm" (an address of one or two characters gets ".htm" appended), the untitled
/// text + ".htm" for the untouched "http://", empty for an empty address.
QString pageNameFromAddress(const QString& address, const QString& untitled);

/// A name chosen with Browse, ending in ".htm" or ".html" (any case) or given ".htm".
QString pageNameWithExtension(const QString& name);

/// How much wider than designed the dialog is laid out for font: 1 for the classic 8-point
/// dialog font, more for wider fonts, so that no caption is cut off.
double dialogLayoutScale(const QFont& font);

/// File ▸ Export: the options of the HTML page that embeds the current movie. The object lives
/// for the whole run; each showing builds the controls afresh, and MovName and the picker stay.
class dlgExport final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(dlgExport)

public:
    /// The current movie address (the Open dialog's txtURL).
    using AddressSource = std::function<QString()>;
    /// The movie host's Width and Height in twips, at the moment of asking.
    using HostSize = std::function<QSizeF()>;

    /// A dialog owned by owner. pickerFactory makes the Browse picker at the first Browse: by
    /// default an object of the program's picker class clsDlg.
    dlgExport(QWidget* owner, AddressSource movieAddress, HostSize hostSize,
        ExportPickerFactory pickerFactory = clsDlgPickerFactory());
    ~dlgExport() override;

    /// Builds the controls afresh, runs Load and shows the dialog modally until OK, Cancel or the close box.
    int exec() override;

    /// Builds the controls afresh and runs Load without showing (exec does this itself).
    void prepare();

    /// How much the twips layout is spread for the dialog font and the captions (1 = as designed).
    double layoutScale() const;

    /// The movie's file name as the last written page names it.
    QString MovName;

    // The controls of the current showing; rebuilt by prepare().
    QLabel* lblURL = nullptr;
    QLineEdit* txtFileName = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLabel* lblCaption = nullptr;
    QLineEdit* txtTitle = nullptr;
    QGroupBox* fraMovie = nullptr;
    QLabel* lblMovW = nullptr;
    QLineEdit* txtMW = nullptr;
    QLabel* lblMovH = nullptr;
    QLineEdit* txtMH = nullptr;
    QCheckBox* chkWinSize = nullptr;
    QLabel* lblMovBGCol = nullptr;
    QComboBox* cmbBGCol = nullptr;
    QGroupBox* fraProp = nullptr;
    QCheckBox* chkAutoPlay = nullptr;
    QCheckBox* chkEmbed = nullptr;
    QCheckBox* chkDevFont = nullptr;
    QCheckBox* chkLoop = nullptr;
    QCheckBox* chkMenu = nullptr;
    QGroupBox* fraAlign = nullptr;
    QComboBox* cmbAlign = nullptr;
    QGroupBox* fraQuality = nullptr;
    QComboBox* cmbQual = nullptr;
    QGroupBox* fraWinMod = nullptr;
    QComboBox* cmbWinMod = nullptr;
    QCheckBox* chkHTMLOnly = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void Load();
    void layOut();
    template <typename W>
    W* place(W* widget, int left, int top, int width, int height);
    QLabel* label(QWidget* parent, int left, int top, const QString& name);
    QRect twipsOf(const QWidget* widget) const;
    void onWinSizeClicked();
    void onEmbedClicked();
    void onBrowseClicked();
    void onOKClicked();

    AddressSource m_movieAddress;
    HostSize m_hostSize;
    ExportPickerFactory m_pickerFactory;
    std::unique_ptr<ExportPicker> m_picker;
    QWidget* m_form = nullptr;
    /// Every control's place and size in twips (labels: place only), in creation order.
    std::vector<std::pair<QWidget*, QRect>> m_twips;
};

} // namespace zv
