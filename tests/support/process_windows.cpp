/*
 * Runs a program with CreateProcessW, stdin on NUL and stdout and stderr on named pipes that the
 * test reads overlapped, so one WaitForMultipleObjects loop serves both streams, the deadline and
 * the output triggers. OutputPipe owns one such pipe: the test's read handle, the child's
 * inherited write handle, and the event and buffer of the read under way. The command line and the
 * environment block are built from UTF-8 text in the form CreateProcessW takes. Console events are
 * sent by running kernel32's CtrlRoutine in the child, a kill by TerminateProcess with 137, which
 * endedBy knows.
 */
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string_view>

#include "tests/support/process.h"

namespace servotune::testing {

// Console event codes, handed to CtrlRoutine as its thread argument.
const int kCtrlC = CTRL_C_EVENT;
const int kQuitKey = CTRL_BREAK_EVENT;
const int kTerminalClosed = CTRL_CLOSE_EVENT;
// No console event: the process is ended at once, as SIGKILL ends one on Linux.
const int kKill = -1;

namespace {

// What the process is ended with when killed: what a shell reports for a SIGKILL.
constexpr UINT kKilledStatus = 137;
// The size of each read and of the pipe's buffers.
constexpr DWORD kReadChunk = 4096;

// n bytes of UTF-8 never give more than n UTF-16 units, so n is room enough; the result is cut to
// the count converted, which is 0 when conversion fails.
std::wstring wide(std::string_view text) {
  if (text.empty())
    return {};
  const int size = static_cast<int>(text.size());
  std::wstring converted(text.size(), L'\0');
  converted.resize(static_cast<std::size_t>(
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, converted.data(), size)));
  return converted;
}

// One word of a command line, quoted as CommandLineToArgvW and the C runtime split it again.
std::wstring quoted(const std::wstring& word) {
  // A word with no space, tab, newline, vertical tab or quote goes as it is; an empty word becomes
  // "" so that it stays an argument.
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos)
    return word;
  std::wstring text = L"\"";
  // Backslashes are counted because their meaning depends on what follows them.
  std::size_t backslashes = 0;
  for (const wchar_t character : word) {
    if (character == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped by one more.
    text.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    text.push_back(character);
    backslashes = 0;
  }
  text.append(backslashes * 2, L'\\');
  return text + L'"';
}

std::wstring commandLine(const std::string& program, const std::vector<std::string>& arguments) {
  std::wstring line = quoted(wide(program));
  for (const std::string& argument : arguments)
    line += L' ' + quoted(wide(argument));
  return line;
}

// The test's environment without the variables named, as CreateProcessW takes one.
std::vector<wchar_t> environmentWithout(const std::vector<std::string>& names) {
  // The block is a run of name=value strings, each ending in a null, closed by an empty one.
  wchar_t* const block = ::GetEnvironmentStringsW();
  std::vector<wchar_t> kept;
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring_view text(entry);
    // Searching from index 1 keeps a leading '=' in the name, as in the entries Windows keeps for
    // each drive.
    const std::wstring_view name = text.substr(0, text.find(L'=', 1));
    // Names are compared ignoring case, as Windows matches variable names.
    const bool unset = std::any_of(names.begin(), names.end(), [&name](const std::string& n) {
      const std::wstring wideName = wide(n);
      return ::CompareStringOrdinal(name.data(), static_cast<int>(name.size()), wideName.data(),
                                    static_cast<int>(wideName.size()), TRUE) == CSTR_EQUAL;
    });
    if (!unset)
      kept.insert(kept.end(), text.begin(), text.end() + 1);
  }
  ::FreeEnvironmentStringsW(block);
  // The extra null closes the block.
  kept.push_back(L'\0');
  return kept;
}

// What the process writes to stdout or stderr, read by the test without blocking: a named pipe
// read overlapped, the child's end of it inherited.
class OutputPipe {
 public:
  explicit OutputPipe(std::string* text) : text_(text) {
    // Process id and counter give each pipe its own name, since FILE_FLAG_FIRST_PIPE_INSTANCE
    // refuses a name in use.
    static std::atomic<unsigned> pipes{0};
    const std::wstring name = L"\\\\.\\pipe\\servotune-test-" +
                              std::to_wstring(::GetCurrentProcessId()) + L"-" +
                              std::to_wstring(pipes++);
    read_ = ::CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_WAIT, 1, kReadChunk, kReadChunk, 0, nullptr);
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // The child's end is a client of the pipe, made inheritable so that CreateProcessW passes it
    // on.
    childEnd_ =
        ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    // A manual-reset event, reset before each read.
    overlapped_.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  }
  ~OutputPipe() {
    close();
    closeChildEnd();
    ::CloseHandle(overlapped_.hEvent);
  }
  OutputPipe(const OutputPipe&) = delete;
  OutputPipe& operator=(const OutputPipe&) = delete;

  // A false ready makes runProcess return a result with exitCode -1.
  bool ready() const { return read_ != INVALID_HANDLE_VALUE && childEnd_ != INVALID_HANDLE_VALUE; }
  bool isOpen() const { return read_ != INVALID_HANDLE_VALUE; }
  HANDLE childEnd() const { return childEnd_; }
  HANDLE event() const { return overlapped_.hEvent; }

  void closeChildEnd() {
    if (childEnd_ != INVALID_HANDLE_VALUE)
      ::CloseHandle(childEnd_);
    childEnd_ = INVALID_HANDLE_VALUE;
  }

  // Starts a read unless one is under way; false once the pipe is closed.
  bool startRead() {
    if (!isOpen())
      return false;
    if (pending_)
      return true;
    ::ResetEvent(overlapped_.hEvent);
    // A read that completes at once still sets the event, so it is treated as under way like a
    // pending one, and finishRead collects both.
    if (::ReadFile(read_, buffer_, kReadChunk, nullptr, &overlapped_) != 0 ||
        ::GetLastError() == ERROR_IO_PENDING) {
      pending_ = true;
      return true;
    }
    // Any other failure, such as a broken pipe, ends the stream.
    close();
    return false;
  }

  // Takes what the read under way brought, once its event is set; false when the writer left.
  bool finishRead() {
    DWORD got = 0;
    pending_ = false;
    // An error or zero bytes means the writer left, and the stream ends.
    if (::GetOverlappedResult(read_, &overlapped_, &got, FALSE) == 0 || got == 0) {
      close();
      return false;
    }
    text_->append(buffer_, got);
    return true;
  }

  void close() {
    if (!isOpen())
      return;
    // The kernel may write into buffer_ and overlapped_ until a read finishes, so a pending one is
    // cancelled and waited for first.
    if (pending_) {
      DWORD got = 0;
      ::CancelIoEx(read_, &overlapped_);
      ::GetOverlappedResult(read_, &overlapped_, &got, TRUE);
      pending_ = false;
    }
    ::CloseHandle(read_);
    read_ = INVALID_HANDLE_VALUE;
  }

 private:
  std::string* text_;
  HANDLE read_ = INVALID_HANDLE_VALUE;
  HANDLE childEnd_ = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped_{};
  char buffer_[kReadChunk];
  bool pending_ = false;
};

// Windows delivers a console's event to a program by running CtrlRoutine in a new thread of it;
// the same here, without a console.
void send(HANDLE process, int what) {
  if (what == kKill) {
    ::TerminateProcess(process, kKilledStatus);
    return;
  }
  // CtrlRoutine takes the event code as its thread argument.
  const auto routine = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "CtrlRoutine")));
  const HANDLE thread =
      ::CreateRemoteThread(process, nullptr, 0, routine,
                           reinterpret_cast<void*>(static_cast<ULONG_PTR>(what)), 0, nullptr);
  // Nothing waits for the thread, so its handle is closed at once.
  if (thread != nullptr)
    ::CloseHandle(thread);
}

// Inheritable, and shared for reading and writing, so the child can use it beside others.
HANDLE openInherited(const std::filesystem::path& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ProcessResult runProcess(const std::string& program, const ProcessRun& run) {
  // Refused with logic_error rather than run without the option.
  if (run.fileSizeLimit || run.errorsOnTerminal)
    throw std::logic_error("a file size limit and a terminal for stderr are Linux's own");
  ProcessResult result;
  OutputPipe out(&result.out);
  OutputPipe err(&result.err);
  if (!out.ready() || !err.ready())
    return result;
  // Absolute, so the output file is named relative to the working folder, as on POSIX after chdir.
  const std::filesystem::path folder = std::filesystem::absolute(run.workingFolder);
  const HANDLE input = openInherited(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE outputFile =
      run.outputFile.empty()
          ? INVALID_HANDLE_VALUE
          : openInherited(folder / std::filesystem::path(std::u8string_view(
                                       reinterpret_cast<const char8_t*>(run.outputFile.data()),
                                       run.outputFile.size())),
                          GENERIC_WRITE, CREATE_ALWAYS);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  // Indexed by descriptor 0, 1 or 2; a null handle starts the child without that stream.
  HANDLE* standard[] = {&startup.hStdInput, &startup.hStdOutput, &startup.hStdError};
  *standard[0] = input;
  *standard[1] = outputFile != INVALID_HANDLE_VALUE ? outputFile : out.childEnd();
  *standard[2] = err.childEnd();
  for (const int descriptor : run.closedDescriptors)
    *standard[descriptor] = nullptr;
  // Closing the test's reading end before the start leaves the child's stdout writes without a
  // reader.
  if (run.outputReaderGone)
    out.close();

  std::wstring line = commandLine(program, run.arguments);
  std::vector<wchar_t> environment = environmentWithout(run.unsetVariables);
  PROCESS_INFORMATION child{};
  const bool started = ::CreateProcessW(wide(program).c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                        folder.c_str(), &startup, &child) != 0;
  ::CloseHandle(input);
  if (outputFile != INVALID_HANDLE_VALUE)
    ::CloseHandle(outputFile);
  out.closeChildEnd();
  err.closeChildEnd();
  if (!started)
    return result;
  ::CloseHandle(child.hThread);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(run.timeoutS);
  bool interrupted = false;
  bool acted = false;
  const auto outputHas = [&result](const std::string& text) {
    return !text.empty() && (result.out.find(text) != std::string::npos ||
                             result.err.find(text) != std::string::npos);
  };
  OutputPipe* pipes[] = {&out, &err};
  // Each round starts reads on the open pipes and waits for the first to finish.
  for (;;) {
    HANDLE events[2];
    OutputPipe* waiting[2];
    DWORD count = 0;
    for (OutputPipe* pipe : pipes) {
      if (pipe->startRead()) {
        events[count] = pipe->event();
        waiting[count++] = pipe;
      }
    }
    // Both pipes have closed: the child's output is complete.
    if (count == 0)
      break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const DWORD woken = ::WaitForMultipleObjects(
        count, events, FALSE, static_cast<DWORD>(std::max<long long>(left.count(), 0)));
    if (woken == WAIT_TIMEOUT) {
      // A hang fails the test instead of blocking it.
      ::TerminateProcess(child.hProcess, kKilledStatus);
      ::WaitForSingleObject(child.hProcess, INFINITE);
      // Once the child is gone its pipes break, so later rounds close them and the loop ends.
      continue;
    }
    // A failed wait, or a read that ended its stream, goes back to start reads.
    if (woken >= WAIT_OBJECT_0 + count || !waiting[woken - WAIT_OBJECT_0]->finishRead())
      continue;
    if (!acted && outputHas(run.actWhenOutputHas)) {
      acted = true;
      run.action(static_cast<ProcessId>(child.dwProcessId));
    }
    if (!interrupted && outputHas(run.interruptWhenOutputHas)) {
      send(child.hProcess, run.interruptSignal);
      interrupted = true;
    }
    // Only stdout's reading end is closed; the child's later writes to it fail.
    if (out.isOpen() && outputHas(run.closeOutputWhenItHas))
      out.close();
  }
  ::WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(child.hProcess, &status);
  ::CloseHandle(child.hProcess);
  // A status above INT_MAX, such as STATUS_CONTROL_C_EXIT, turns negative here; endedBy casts it
  // back.
  result.exitCode = static_cast<int>(status);
  return result;
}

bool endedBy(const ProcessResult& result, int sent) {
  // Each console event is expected to end a program with STATUS_CONTROL_C_EXIT.
  const DWORD expected = sent == kKill ? kKilledStatus : STATUS_CONTROL_C_EXIT;
  return static_cast<DWORD>(result.exitCode) == expected;
}

bool stillRunning(ProcessId process) {
  // SYNCHRONIZE is enough to wait on the handle; when OpenProcess fails the process is taken as
  // not running.
  const HANDLE handle = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process));
  if (handle == nullptr)
    return false;
  // A zero-timeout wait times out only while the process runs.
  const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  ::CloseHandle(handle);
  return running;
}

}  // namespace servotune::testing
