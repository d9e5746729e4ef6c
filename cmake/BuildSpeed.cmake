# What keeps a build quick on a small machine: a compiler cache shared by
# every build folder and clone, a fast linker where one is installed, and the
# Qt headers parsed once per library instead of once per source file.

# ccache: paths are hashed relative to the source folder, so a second clone,
# a worktree or the sanitized build folder hit the entries of the first.
# The settings travel with the compiler call; nothing is configured on the
# machine. Precompiled headers need the two sloppiness settings.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(VELMORA_CCACHE_ENV
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_COMPILERCHECK=content)
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env ${VELMORA_CCACHE_ENV} ${CCACHE_PROGRAM})
endif()

# mold links the test programs in a fraction of the default linker's time.
option(VELMORA_MOLD "Link with mold when it is installed" ON)
find_program(MOLD_PROGRAM mold)
if(VELMORA_MOLD AND MOLD_PROGRAM)
  add_link_options(-fuse-ld=mold)
endif()

# Precompiled Qt headers. Each list is a superset of the one before, so a
# library's header serves all its sources; the core's holds no graphics
# header (the command line links no QtGui).
set(VELMORA_PCH_CORE
    <algorithm> <array> <functional> <memory> <optional> <vector>
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDebug> <QDir> <QElapsedTimer>
    <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject> <QList>
    <QMap> <QObject> <QPointer> <QRegularExpression> <QSaveFile> <QSet>
    <QStandardPaths> <QString> <QStringList> <QTextStream>
    <QTimer> <QVariant> <QVector>)
set(VELMORA_PCH_DESKTOP ${VELMORA_PCH_CORE}
    <QColor> <QFont> <QFontMetrics> <QIcon> <QImage> <QPainter> <QPixmap>)
set(VELMORA_PCH_WIDGETS ${VELMORA_PCH_DESKTOP}
    <QAbstractButton> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDateEdit>
    <QDialog> <QEvent> <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView>
    <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QMouseEvent> <QPlainTextEdit> <QPushButton>
    <QScrollBar> <QSpinBox> <QStackedWidget> <QTabWidget> <QTableView> <QToolButton>
    <QVBoxLayout> <QWidget>)
set(VELMORA_PCH_TESTS ${VELMORA_PCH_WIDGETS}
    <QProcess> <QSignalSpy> <QTemporaryDir> <QTest> <QtTest>)

# QtTest without the two folder names that Qt6::Test writes into the
# definitions of every test (QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR,
# for QFINDTESTDATA, which the tests do not use; they find their data
# through VELMORA_TESTDATA): with them no two clones could share a cache
# entry for a test.
function(velmora_qttest_target)
  add_library(velmora_qttest INTERFACE)
  target_include_directories(velmora_qttest SYSTEM INTERFACE
                             $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(velmora_qttest INTERFACE $<TARGET_FILE:Qt6::Test> Qt6::Core)
  target_compile_definitions(velmora_qttest INTERFACE QT_TESTLIB_LIB)
endfunction()
