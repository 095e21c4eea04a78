/*
 * Runs the renderer as a child process, waits for it to end and returns its exit code with
 * whatever was captured from both output streams. It also supplies inputs: a generated height ramp
 * whose levels can be worked out by hand, and paths into the fixtures folder.
 */
#include "RenderRun.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <fstream>
#include <stdexcept>

namespace velmora::test {

RunResult RunRender(const std::vector<std::string>& args, const RunSetup& setup)
{
    const QString program = QString::fromStdString(setup.program.empty() ? RenderProgram() : setup.program);
    QStringList arguments;
    for (const std::string& arg : args)
        arguments << QString::fromLocal8Bit(arg.data(), qsizetype(arg.size()));

    QProcess process;
    // Output redirected to a file bypasses QProcess's capture, so out then stays empty.
    if (!setup.stdoutFile.empty())
        process.setStandardOutputFile(QString::fromStdString(setup.stdoutFile));
    // Runs in the child before the program is loaded, so resource limits or closed descriptors
    // leave the test process untouched.
    if (setup.inChild)
        process.setChildProcessModifier(setup.inChild);
    // Setting an environment replaces the inherited one, hence the additions to a copy of it.
    if (!setup.environment.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : setup.environment)
            environment.insert(QString::fromStdString(name), QString::fromStdString(value));
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        throw std::runtime_error("cannot start " + program.toStdString() + ": " + process.errorString().toStdString());
    // Not a time limit on the program: only keeps a run that blocks for good from stalling the suite.
    if (!process.waitForFinished(kHungAfterMs)) {
        process.kill();
        // Reaps the killed child before process is destroyed.
        process.waitForFinished(-1);
        return RunResult{kHung, "", "velmora-render did not finish"};
    }

    RunResult result;
    // A crash has no usable exit code; 128 keeps it from passing as success.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128;
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

std::string RenderProgram()
{
    return VELMORA_BINARY_DIR "/velmora-render";
}

int RampLevel(int x, int y)
{
    // For example, (128,256) gives 896, which wraps to 128.
    return (x + 3 * y) % 256;
}

std::string WriteRampRaw(const TempDir& dir, const std::string& name)
{
    const std::string path = dir.file(name);
    std::ofstream out(path, std::ios::binary);
    // Row by row, one byte per sample: 66049 bytes.
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 257; ++x)
            out.put(char(RampLevel(x, y)));
    return path;
}

std::string Fixture(const std::string& relative)
{
    return std::string(VELMORA_FIXTURES_DIR) + "/" + relative;
}

} // namespace velmora::test
