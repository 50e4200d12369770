/*
 * Narrows a file and its folder to their owner and works out where stored state lives. The folder
 * is closed first, so a file created with default permissions already sits behind it.
 */
#include "core/private_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "logging.h"

namespace agent {

bool preparePrivateFile(const QString& filePath) {
    const QString folder = QFileInfo(filePath).absolutePath();
    QDir().mkpath(folder);
    constexpr auto ownerOnlyFolder =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    constexpr auto ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A failure is remembered but does not stop the work: the file is still narrowed, since that
    // call stands left of the &&.
    bool ok = QFile::setPermissions(folder, ownerOnlyFolder);
    QFile file(filePath);
    // An existing file is not opened, because WriteOnly would truncate it and lose the stored
    // state.
    if (!file.exists() && file.open(QIODevice::WriteOnly)) file.close();
    // Settings files are rewritten by rename; the rewrite keeps these
    // permissions of the file it replaces.
    ok = QFile::setPermissions(filePath, ownerOnlyFile) && ok;
    if (!ok) qCCritical(lcSession).noquote() << "cannot make" << filePath << "private";
    return ok;
}

QString consoleDataFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/agent-console");
}

}  // namespace agent
