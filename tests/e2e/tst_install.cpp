// Tavolim as a parent or a school gets it: `cmake --install` into a scratch
// prefix lays out the program, its menu entry, its icons and its software
// centre entry under one application id; the desktop's own validators accept
// them; and the Debian package cpack makes carries the same files, owned by
// root, with runtime dependencies that apt can resolve.
#include "ChildProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Names the desktop entry, metainfo and icon files, and is also the value expected for Icon in the
// entry and for id in the metainfo.
const QString AppId = QStringLiteral(TAVOLIM_APP_ID);
const QString Version = QStringLiteral(TAVOLIM_VERSION);
// Drives both the list of expected files and the rows of the icon test, so a size added here must
// also be installed by the build.
const QList<int> IconSizes = {32, 48, 64, 96, 128, 256};

// What a child process left behind. finished is true only if the process ended by itself, with a
// normal exit, within the time allowed; a timeout, a crash or a failed start leaves it false.
struct Ran
{
    bool finished = false;
    int exitCode = -1;
    QString output; // standard output and standard error together
};

// Runs a program and blocks until it ends or timeoutMs has passed. Failures are reported through
// the returned Ran, not by failing the test, so the caller has to check it. An empty workDir keeps
// the test's own working directory.
Ran run(const QString &program, const QStringList &args, int timeoutMs = 60000,
        const QString &workDir = {})
{
    QProcess p;
    // Merged so that the error text of a failing tool appears in the message a test prints from
    // output. The mode has to be set before start to count for this run.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    tavolim::e2e::endWithTheTest(p);
    p.start(program, args);
    Ran r;
    // waitForFinished is false on a timeout or a failed start; a crash passes it, and is caught by
    // the exit status.
    r.finished = p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit;
    if (!r.finished)
        p.kill();
    r.exitCode = p.exitCode();
    // Read after a timeout as well, so that what the program had printed until then is not lost.
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// The build's own cmake and cpack, as recorded in its cache.
QString cacheValue(const QString &buildDir, const QString &name)
{
    // Yields an empty string for an unreadable cache, for a missing entry and for an entry with an
    // empty value; callers can't tell these apart.
    QFile cache(buildDir + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // A cache line has the form NAME:TYPE=value, so "CMAKE_COMMAND:INTERNAL=/usr/bin/cmake" gives
    // "/usr/bin/cmake". The anchor and the colon keep longer names that contain this one from
    // matching. The name goes into the pattern unescaped and must be a plain identifier.
    const QRegularExpression line(QStringLiteral("^%1:[A-Z]+=(.*)$").arg(name));
    while (!cache.atEnd()) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(cache.readLine()).trimmed());
        if (m.hasMatch())
            return m.captured(1);
    }
    return {};
}

// The keys of a desktop entry's [Desktop Entry] group, e.g. "Name[pt]".
QMap<QString, QString> desktopEntry(const QString &path)
{
    // Lines are split at their first '=', so a value may contain more of them, and a repeated key
    // keeps its last value. A file that can't be opened gives an empty map, which the tests then
    // see as empty values.
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QString group;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        // Remembering the current group keeps a later group, such as an action with a Name of its
        // own, from overwriting the keys of the main one.
        if (line.startsWith(QLatin1Char('[')))
            group = line;
        else if (group == QLatin1String("[Desktop Entry]") && line.contains(QLatin1Char('=')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(),
                        line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

// Lists the files below root by their paths relative to it, sorted because the iterator promises
// no order and the result is compared element by element. Directories are not listed, so an empty
// one goes unnoticed.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    // Hidden files are asked for explicitly, as otherwise a stray dotfile would escape the exact
    // comparison.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

// initTestCase installs the build once into m_prefix, and the tests on installed files read that
// tree without changing it. The Debian tests share one package, which debianPackage() makes when
// first asked and keeps in m_deb; no test depends on another having run before it. Two environment
// variables give the source and build trees, and the build's cache tells which tools to use and
// which web addresses were configured.
class TestInstall : public QObject
{
    Q_OBJECT

private:
    QString m_source;
    QString m_build;
    QTemporaryDir m_prefix;
    QTemporaryDir m_packageDir;
    // Path of the package, empty until one has been made. It stays empty after a failure, so the
    // next test that asks runs cpack again.
    QString m_deb;

    // Turns a path such as "bin/tavolim" into one inside the scratch prefix; it does not check
    // that the file exists.
    QString installed(const QString &relative) const { return m_prefix.filePath(relative); }

    // The 7 fixed files and one PNG for each of the 6 icon sizes, 13 in all, relative to the
    // prefix. Both the install test and the package test compare against this list, so a newly
    // installed file has to be added here.
    static QStringList expectedFiles()
    {
        QStringList files = {
            QStringLiteral("bin/tavolim"),
            QStringLiteral("share/applications/%1.desktop").arg(AppId),
            QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId),
            QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId),
            QStringLiteral("share/doc/tavolim/copyright"),
            QStringLiteral("share/doc/tavolim/changelog.gz"),
            QStringLiteral("share/man/man1/tavolim.1.gz"),
        };
        // The first arg() fills both %1 markers and the second fills %2: size 48 gives the folder
        // "48x48".
        for (int size : IconSizes)
            files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId);
        // Sorted as filesUnder() sorts, since QCOMPARE on lists also compares the order.
        files.sort();
        return files;
    }

    // The package, made once and shared by the tests that look at it.
    QString debianPackage()
    {
        if (!m_deb.isEmpty())
            return m_deb;
        // The cpack that belongs to the configured build, not whichever one comes first in the
        // PATH.
        const QString cpack = cacheValue(m_build, QStringLiteral("CMAKE_CPACK_COMMAND"));
        if (cpack.isEmpty() || !m_packageDir.isValid())
            return {};
        // -B sends the package to the scratch directory instead of the build tree. Packing gets
        // four minutes in place of the default one.
        const Ran r = run(cpack,
                          {QStringLiteral("--config"),
                           m_build + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-G"),
                           QStringLiteral("DEB"), QStringLiteral("-B"), m_packageDir.path()},
                          240000, m_build);
        if (!r.finished || r.exitCode != 0) {
            // Callers see only an empty path, so the reason for the failure is logged here.
            qWarning("cpack failed:\n%s", qPrintable(r.output));
            return {};
        }
        const QStringList debs =
            QDir(m_packageDir.path()).entryList({QStringLiteral("tavolim_*.deb")}, QDir::Files);
        // Exactly one match is accepted; with none or several m_deb stays empty and the caller's
        // check fails.
        if (debs.size() == 1)
            m_deb = m_packageDir.filePath(debs.first());
        return m_deb;
    }

    // Asked for a single field, dpkg-deb prints its value without the name. A non-zero exit gives
    // an empty string. The call makes the package if there is none yet, so tests check
    // debianPackage() first to get a clearer message.
    QString debField(const QString &field)
    {
        const Ran r =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), debianPackage(), field});
        return r.exitCode == 0 ? r.output.trimmed() : QString();
    }

private slots:
    // Qt Test runs this before the tests and skips them if it fails, so they can count on both
    // paths being set and the install having succeeded.
    void initTestCase()
    {
        m_source = qEnvironmentVariable("TAVOLIM_SOURCE_DIR");
        m_build = qEnvironmentVariable("TAVOLIM_BINARY_DIR");
        QVERIFY2(!m_source.isEmpty() && !m_build.isEmpty(),
                 "TAVOLIM_SOURCE_DIR and TAVOLIM_BINARY_DIR name the source and build trees");
        const QString cmake = cacheValue(m_build, QStringLiteral("CMAKE_COMMAND"));
        QVERIFY2(!cmake.isEmpty(), "the build's CMakeCache.txt names cmake");
        QVERIFY(m_prefix.isValid());
        // --prefix replaces the prefix chosen when the build was configured, which keeps the
        // install inside the temporary directory.
        const Ran r = run(cmake, {QStringLiteral("--install"), m_build, QStringLiteral("--prefix"),
                                  m_prefix.path()});
        QVERIFY2(r.finished && r.exitCode == 0, qPrintable(r.output));
    }

    // Compares whole lists, so a file too many fails just as a missing one does.
    void installsExactlyTheProgramsFiles()
    {
        QCOMPARE(filesUnder(m_prefix.path()), expectedFiles());
        const QFileInfo exe(installed(QStringLiteral("bin/tavolim")));
        QVERIFY(exe.isExecutable());
    }

    // One row for each size, so a failure names the icon, for example "48x48".
    void iconsHaveTheSizeOfTheirFolder_data()
    {
        QTest::addColumn<int>("size");
        for (int size : IconSizes)
            QTest::addRow("%dx%d", size, size) << size;
    }
    void iconsHaveTheSizeOfTheirFolder()
    {
        QFETCH(int, size);
        const QImage icon(installed(
            QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(AppId)));
        // A missing or undecodable picture loads as a null image; checked first, so that it isn't
        // reported as a wrong size.
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(size, size));
    }

    void scalableIconIsSvg()
    {
        QFile svg(installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(AppId)));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&svg);
        // Moves past the XML declaration and any comments to the root element. Only the root's
        // name is checked; the rest of the drawing is not parsed.
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
    }

    void desktopEntryLaunchesTheInstalledProgram()
    {
        const QMap<QString, QString> e =
            desktopEntry(installed(QStringLiteral("share/applications/%1.desktop").arg(AppId)));
        QCOMPARE(e.value(QStringLiteral("Type")), QStringLiteral("Application"));
        // An icon name without folder or extension, which the desktop looks up in the icon theme;
        // it must therefore equal the base name of the installed icons.
        QCOMPARE(e.value(QStringLiteral("Icon")), AppId);
        // Only the first word is the program: "tavolim %F" would give "tavolim". As it is appended
        // to "bin/", Exec has to hold a bare name; an absolute path would not be found.
        const QString exec = e.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(QFileInfo(installed(QStringLiteral("bin/") + exec)).isExecutable(),
                 qPrintable(QStringLiteral("Exec=%1 is not the installed program").arg(exec)));
        QCOMPARE(e.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        // The list customarily ends with a semicolon, which would otherwise add an empty last
        // category.
        const QStringList categories =
            e.value(QStringLiteral("Categories")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const char *c : {"Education", "Math", "Qt"})
            QVERIFY2(categories.contains(QLatin1String(c)), c);
    }

    // The four keys a user reads in menus and searches, one row each.
    void desktopEntrySpeaksPortugueseAndEnglish_data()
    {
        QTest::addColumn<QString>("key");
        for (const char *key : {"Name", "GenericName", "Comment", "Keywords"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void desktopEntrySpeaksPortugueseAndEnglish()
    {
        QFETCH(QString, key);
        const QMap<QString, QString> e =
            desktopEntry(installed(QStringLiteral("share/applications/%1.desktop").arg(AppId)));
        QVERIFY2(!e.value(key).isEmpty(), "English (the default)");
        // The name is the same in both languages.
        if (key != QLatin1String("Name")) {
            // desktopEntry() keeps the language suffix as part of the key, so the translation is
            // looked up as, say, "Comment[pt]".
            const QString pt = e.value(key + QStringLiteral("[pt]"));
            QVERIFY2(!pt.isEmpty(), "Portuguese");
            // An English text merely copied into the Portuguese key fails here.
            QVERIFY(pt != e.value(key));
        }
    }

    // Skipped, not failed, where the validator is missing, so the suite also runs on a machine
    // without the desktop tools.
    void desktopFileValidateAcceptsTheEntry()
    {
        const QString validator =
            QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
        const Ran r =
            run(validator, {installed(QStringLiteral("share/applications/%1.desktop").arg(AppId))});
        QVERIFY(r.finished);
        // It prints nothing for a clean entry, warnings included.
        QVERIFY2(r.exitCode == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
    }

    void appstreamcliAcceptsTheMetainfo()
    {
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed (package appstream)");
        // --no-net keeps the validator from fetching the addresses in the metainfo, so the result
        // doesn't depend on a connection.
        const Ran r = run(validator,
                          {QStringLiteral("validate"), QStringLiteral("--no-net"),
                           installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId))});
        QVERIFY(r.finished);
        // Warnings fail too; only informational and pedantic notes pass.
        QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }

    // Reads the metainfo once from start to end, sorting what it finds into texts, releases,
    // ratings and screenshots, and checks these afterwards.
    void metainfoDescribesThisProgram()
    {
        QFile f(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(AppId)));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        // A summary without a language is filed under "summary", the Portuguese one under
        // "summary@pt".
        QMap<QString, QStringList> texts; // element (with language) -> texts
        QStringList releases, ratings, screenshots;
        // Elements read with readElementText(), which raises a parse error on a child element.
        // Only elements that hold plain text belong here; markup inside a "p" would make the
        // hasError() check fail.
        const QStringList leaves = {"id", "launchable", "project_license", "binary", "summary",
                                    "p",  "url"};
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QString name = xml.name().toString();
            const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            if (name == QLatin1String("release"))
                releases << xml.attributes().value(QStringLiteral("version")).toString();
            else if (name == QLatin1String("content_rating"))
                ratings << xml.attributes().value(QStringLiteral("type")).toString();
            else if (name == QLatin1String("image"))
                screenshots << xml.readElementText();
            else if (leaves.contains(name))
                texts[lang.isEmpty() ? name : name + QLatin1Char('@') + lang]
                    << xml.readElementText().simplified();
        }
        // The loop also ends on a parse error, so this tells a complete document from one that
        // broke off midway.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

        // Whole lists are compared here and below, so a second element of the same name fails too.
        QCOMPARE(texts.value(QStringLiteral("id")), QStringList{AppId});
        QCOMPARE(texts.value(QStringLiteral("launchable")),
                 QStringList{AppId + QStringLiteral(".desktop")});
        QCOMPARE(texts.value(QStringLiteral("project_license")),
                 QStringList{QStringLiteral("GPL-3.0-or-later")});
        QCOMPARE(texts.value(QStringLiteral("binary")), QStringList{QStringLiteral("tavolim")});
        // Older releases may stay listed; the version being built has to be among them.
        QVERIFY(releases.contains(Version));
        // Must come before first(), which needs a list that isn't empty.
        QCOMPARE(ratings.size(), 1);
        QVERIFY(ratings.first().startsWith(QLatin1String("oars-")));
        for (const char *key : {"summary", "p"}) {
            QVERIFY2(!texts.value(QLatin1String(key)).isEmpty(), key);
            QVERIFY2(!texts.value(QLatin1String(key) + QStringLiteral("@pt")).isEmpty(), key);
        }

        // A web address only where the build was given one.
        const QString homepage = cacheValue(m_build, QStringLiteral("TAVOLIM_HOMEPAGE_URL"));
        // Without a configured homepage value() returns an empty list, which means that no url
        // element may be present at all.
        QCOMPARE(texts.value(QStringLiteral("url")),
                 homepage.isEmpty() ? QStringList() : QStringList{homepage});

        // Software centres show the pictures the README shows, where they are published.
        const bool published =
            !homepage.isEmpty() ||
            !cacheValue(m_build, QStringLiteral("TAVOLIM_SCREENSHOTS_URL")).isEmpty();
        // Holds in both directions: pictures must be listed when either address is configured, and
        // must be absent when neither is.
        QCOMPARE(screenshots.isEmpty(), !published);
        for (const QString &url : screenshots) {
            // Only the last part of the address is compared, so renaming a picture in
            // docs/screenshots without changing the metainfo fails here.
            const QString name = QUrl(url).fileName();
            QVERIFY2(QFileInfo::exists(m_source + QStringLiteral("/docs/screenshots/") + name),
                     qPrintable(url));
        }
    }

    // The header of the machine-readable copyright notes: its fields in one
    // paragraph, none empty, Source only where the build was given a web site.
    void copyrightNamesTheSourceOnlyWhenThereIsOne()
    {
        QFile f(installed(QStringLiteral("share/doc/tavolim/copyright")));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QMap<QString, QString> header;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            // The first blank line ends the header paragraph; the file and licence paragraphs
            // after it are not read.
            if (line.isEmpty())
                break;
            header.insert(line.section(QLatin1Char(':'), 0, 0),
                          line.section(QLatin1Char(':'), 1).trimmed());
        }
        QVERIFY(header.value(QStringLiteral("Format")).startsWith(QLatin1String("https://")));
        QCOMPARE(header.value(QStringLiteral("Upstream-Name")), QStringLiteral("Tavolim"));
        const QString homepage = cacheValue(m_build, QStringLiteral("TAVOLIM_HOMEPAGE_URL"));
        // Fails both when Source is missing despite a homepage and when it is there without one.
        QCOMPARE(header.contains(QStringLiteral("Source")), !homepage.isEmpty());
        for (auto it = header.cbegin(); it != header.cend(); ++it)
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
        if (!homepage.isEmpty())
            QCOMPARE(header.value(QStringLiteral("Source")), homepage);
    }

    void licenceFileIsTheGpl3()
    {
        QFile licence(m_source + QStringLiteral("/LICENSE"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        // The title stands within the first 200 bytes. The match is exact, line break and
        // indentation included, so a copy with other line endings fails.
        QVERIFY(licence.read(200).contains(
            "GNU GENERAL PUBLIC LICENSE\n                       Version 3"));
    }

    // Reads the listing of the package, whose columns are mode, owner, size, date, time and path,
    // and compares the paths of its regular files with expectedFiles().
    void debianPackageHoldsTheInstalledFiles()
    {
        const QString deb = debianPackage();
        QVERIFY2(!deb.isEmpty(), "cpack -G DEB made no tavolim_*.deb");
        const Ran r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb});
        QCOMPARE(r.exitCode, 0);
        QStringList files;
        for (const QString &line : r.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The size column is padded with runs of spaces; simplified() reduces them to one so
            // that the split gives stable columns.
            const QStringList cols = line.simplified().split(QLatin1Char(' '));
            QVERIFY2(cols.size() >= 6, qPrintable(line));
            // Tested before directories are filtered out, so they too must belong to root.
            QVERIFY2(cols[1] == QLatin1String("root/root"), qPrintable(line));
            // A mode that begins with '-' marks a regular file; directories begin with 'd' and are
            // left out, as in filesUnder().
            if (cols[0].startsWith(QLatin1Char('-')))
                files << cols[5];
            // Checks the mode only if the program is listed; that it is listed follows from the
            // comparison at the end.
            if (cols[5] == QLatin1String("./usr/bin/tavolim"))
                QCOMPARE(cols[0], QStringLiteral("-rwxr-xr-x"));
        }
        files.sort();
        QStringList expected;
        // "bin/tavolim" becomes "./usr/bin/tavolim". A common prefix doesn't disturb the sorted
        // order.
        for (const QString &f : expectedFiles())
            expected << QStringLiteral("./usr/") + f;
        QCOMPARE(files, expected);
    }

    void debianPackageControlFields()
    {
        QVERIFY2(!debianPackage().isEmpty(), "cpack -G DEB made no tavolim_*.deb");
        QCOMPARE(debField(QStringLiteral("Package")), QStringLiteral("tavolim"));
        QCOMPARE(debField(QStringLiteral("Version")), Version);
        QCOMPARE(debField(QStringLiteral("Section")), QStringLiteral("education"));
        // The package is expected to be for the architecture of the machine that runs the test.
        const Ran arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
        QCOMPARE(debField(QStringLiteral("Architecture")), arch.output.trimmed());
        QVERIFY(debField(QStringLiteral("Maintainer")).contains(QLatin1Char('@')));

        // dpkg-shlibdeps found the libraries the program links.
        const QString depends = debField(QStringLiteral("Depends"));
        // Holds bare package names: the version condition after the first space is cut off, and of
        // alternatives joined by '|' only the first is kept. Further dependencies are allowed.
        QStringList packages;
        for (const QString &alternatives : depends.split(QLatin1Char(',')))
            packages << alternatives.trimmed().section(QLatin1Char(' '), 0, 0);
        for (const char *lib : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6",
                                "libqt6widgets6", "libasound2", "libxcb1", "libwayland-client0"})
            QVERIFY2(packages.contains(QLatin1String(lib)), qPrintable(depends));

        // The plugin that takes ALSA's "default" to the desktop's sound server,
        // and Qt's Wayland platform (without it a Wayland desktop runs the
        // program through Xwayland).
        QCOMPARE(debField(QStringLiteral("Recommends")),
                 QStringLiteral("pipewire-alsa | libasound2-plugins | pulseaudio, qt6-wayland"));
    }

    // Unpacks the package into a temporary directory, without installing it, and asks the file
    // tool about the program.
    void packagedProgramIsStripped()
    {
        QVERIFY2(!debianPackage().isEmpty(), "cpack -G DEB made no tavolim_*.deb");
        const QString file = QStandardPaths::findExecutable(QStringLiteral("file"));
        if (file.isEmpty())
            QSKIP("file is not installed");
        QTemporaryDir root;
        QCOMPARE(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), debianPackage(), root.path()})
                .exitCode,
            0);
        const Ran r =
            run(file, {QStringLiteral("-b"), root.filePath(QStringLiteral("usr/bin/tavolim"))});
        // The comma matters: for a program with symbols the tool says ", not stripped", which
        // contains "stripped" but not ", stripped".
        QVERIFY2(r.output.contains(QLatin1String("ELF")) &&
                     r.output.contains(QLatin1String(", stripped")),
                 qPrintable(r.output));
    }

    void aptCanResolveThePackagesDependencies()
    {
        QVERIFY2(!debianPackage().isEmpty(), "cpack -G DEB made no tavolim_*.deb");
        const QString apt = QStandardPaths::findExecutable(QStringLiteral("apt-get"));
        // Without apt-get there is nothing to resolve against, so the test is skipped.
        if (apt.isEmpty())
            QSKIP("not a Debian system");
        // A simulation changes nothing on this machine.
        const Ran r = run(apt, {QStringLiteral("install"), QStringLiteral("--simulate"),
                                QStringLiteral("--no-install-recommends"), debianPackage()});
        QVERIFY(r.finished);
        // The simulation prints an "Inst" line for a package it would install; exit code 0 alone
        // would not show that this one is among them.
        QVERIFY2(r.exitCode == 0 && r.output.contains(QLatin1String("Inst tavolim")),
                 qPrintable(r.output));
    }
};

// The guiless main needs no display: the installed program is never started, and QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
