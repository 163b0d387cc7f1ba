/*
 * Records from the session's capture source into a CAF file on a thread of its own.
 * prepareToRecord() opens a temporary file; start() adds the input stream and launches capture(),
 * which writes until it is stopped, reaches its limit or fails, then renames the file to its final
 * path or deletes it. Recorder, thread and queued reports share the State, so it lives as long as
 * one of them needs it. deliver() tells the delegate on the main thread, and the reported flag
 * settles whether stop() or the capture thread posts that call. Where both mutexes are needed, the
 * recorder's comes before the State's.
 */
#include "platform/audio/AudioRecorder.h"

#include <sndfile.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "platform/audio/AudioSession.h"
#include "platform/audio/CaptureSource.h"
#include "platform/foundation/MainThread.h"

namespace platform::audio {

namespace {
constexpr const char* kDomain = "AudioRecorder";
enum Code { kUnsupportedSettings = 1, kCannotWrite = 2, kAlreadyRecording = 3 };
constexpr auto kDrainInterval = std::chrono::milliseconds(10);

AudioError makeError(int code, const std::string& text) { return AudioError{kDomain, code, text}; }
}  // namespace

// One recording: its file and input belong to the capture thread while it runs.
struct AudioRecorder::State {
    // Sound goes to partPath and reaches path only by a rename at the end, so a failed recording
    // leaves whatever was at path as it was.
    std::string path, partPath;
    int sampleRate = 0, channels = 1;
    SNDFILE* file = nullptr;
    std::unique_ptr<CaptureSource::Stream> stream;
    // Negative means no limit.
    int64_t limitFrames = -1;
    // Atomic because currentTime() reads it while the capture thread adds to it, without taking
    // the State's mutex.
    std::atomic<int64_t> written{0};
    std::thread thread;

    std::mutex mutex;  // guards the flags below
    std::condition_variable wake;
    // reported is set by whoever claims the right to tell the delegate, or by the destructor to
    // keep everyone from telling it.
    bool running = false, stopRequested = false, reported = false;
    bool successfully = false;
    std::optional<AudioError> encodeError;

    void discardFile() {
        if (file) sf_close(file);
        file = nullptr;
        std::error_code ec;
        std::filesystem::remove(partPath, ec);
    }
};

std::shared_ptr<AudioRecorder> AudioRecorder::create(const std::string& path, const Settings& settings,
                                                     AudioError* error) {
    if (settings.sampleRate < 1000 || settings.sampleRate > 192000 || settings.channels < 1 || settings.channels > 2 ||
        settings.bitDepth != 16) {
        if (error) *error = makeError(kUnsupportedSettings, "The recording settings are not supported.");
        return nullptr;
    }
    // Preparing at once makes a path that cannot be written fail here rather than at the first
    // record().
    auto recorder = std::make_shared<AudioRecorder>(Key{}, path, settings);
    if (!recorder->prepareToRecord(error)) return nullptr;
    return recorder;
}

AudioRecorder::AudioRecorder(Key, std::string path, const Settings& settings)
    : path_(std::move(path)), settings_(settings) {}

// A running recording is stopped and still saved by its thread, only without a report. The join
// cannot be a thread waiting for itself: capture() holds the recorder weakly and locks that
// reference only in a closure for the main thread.
AudioRecorder::~AudioRecorder() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!state_) return;
    bool running;
    {
        std::lock_guard<std::mutex> stateLock(state_->mutex);
        running = state_->running;
        state_->stopRequested = true;
        state_->reported = true;  // released owners are not told
    }
    state_->wake.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
    if (!running && state_->file) state_->discardFile();  // prepared, never recorded
}

void AudioRecorder::setDelegate(std::weak_ptr<AudioRecorderDelegate> delegate) {
    std::lock_guard<std::mutex> lock(mutex_);
    delegate_ = std::move(delegate);
}

bool AudioRecorder::prepareToRecord(AudioError* error) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ && (state_->file || state_->running)) return true;
    // Destroying a std::thread that is still joinable ends the program, so it is joined before its
    // State can be replaced.
    if (state_ && state_->thread.joinable()) state_->thread.join();  // the last recording, already over

    // A new State for each recording leaves the previous one's result intact for a report still
    // waiting in the main thread's queue.
    auto state = std::make_shared<State>();
    state->path = path_;
    state->partPath = path_ + ".recording";
    state->sampleRate = settings_.sampleRate;
    state->channels = settings_.channels;
    SF_INFO info{};
    info.samplerate = settings_.sampleRate;
    info.channels = settings_.channels;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16 | (settings_.bigEndian ? SF_ENDIAN_BIG : SF_ENDIAN_LITTLE);
    state->file = sf_open(state->partPath.c_str(), SFM_WRITE, &info);
    if (!state->file) {
        // No handle exists after a failed open, so the library is asked for its general error with
        // nullptr.
        if (error) *error = makeError(kCannotWrite, std::string("The recording cannot be written: ") + sf_strerror(nullptr));
        return false;
    }
    state_ = std::move(state);
    return true;
}

bool AudioRecorder::record(AudioError* error) { return start(-1, error); }

bool AudioRecorder::recordForDuration(double seconds, AudioError* error) {
    // A negative duration counts as 0, which ends the recording on the first pass of the capture
    // loop with no frames written. NaN and infinity mean no limit.
    return start(std::isfinite(seconds) ? std::max(0.0, seconds) : -1, error);
}

bool AudioRecorder::start(double limitSeconds, AudioError* error) {
    // Comes before the lock because prepareToRecord() takes the same non-recursive mutex.
    if (!prepareToRecord(error)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    {
        std::lock_guard<std::mutex> stateLock(state_->mutex);
        if (state_->running) {
            if (error) *error = makeError(kAlreadyRecording, "A recording is already running.");
            return false;
        }
    }
    auto stream = AudioSession::sharedInstance().captureSource()->open(settings_.sampleRate, settings_.channels, error);
    // The prepared file stays open, so a later attempt can use it once the input opens.
    if (!stream) return false;
    state_->stream = std::move(stream);
    // 2.5 seconds at 44100 Hz give a limit of 110250 frames.
    state_->limitFrames = limitSeconds < 0 ? -1 : int64_t(std::llround(limitSeconds * settings_.sampleRate));
    // Set before the thread starts, because the thread clears it at its end; set afterwards, it
    // could mark a finished recording as running.
    state_->running = true;
    state_->thread = std::thread(&AudioRecorder::capture, state_, weak_from_this());
    return true;
}

// Returns only when the capture thread has finished with the file, so a successful recording is
// then already at its final path. Joining with mutex_ held cannot deadlock, as capture() does not
// take that mutex.
void AudioRecorder::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!state_) return;
    {
        std::lock_guard<std::mutex> stateLock(state_->mutex);
        if (!state_->running && state_->reported) return;
        if (!state_->running && !state_->thread.joinable()) return;  // prepared, not recording
        state_->stopRequested = true;
    }
    state_->wake.notify_all();
    if (state_->thread.joinable()) state_->thread.join();
    bool mine;
    {
        std::lock_guard<std::mutex> stateLock(state_->mutex);
        // If the thread ended by itself just before the request, it has claimed the report already
        // and nothing more is posted.
        mine = !state_->reported;
        state_->reported = true;
    }
    // The closure keeps the recorder alive until its delegate has heard.
    if (mine) MainThread::post([recorder = shared_from_this(), state = state_] { deliver(recorder, state); });
}

bool AudioRecorder::isRecording() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!state_) return false;
    std::lock_guard<std::mutex> stateLock(state_->mutex);
    return state_->running && !state_->stopRequested;
}

double AudioRecorder::currentTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts frames written, not time passed, and keeps its value after the end until the next
    // prepareToRecord() starts a new State.
    return state_ ? double(state_->written) / settings_.sampleRate : 0.0;
}

void AudioRecorder::deliver(const std::shared_ptr<AudioRecorder>& recorder, const std::shared_ptr<State>& state) {
    std::shared_ptr<AudioRecorderDelegate> delegate;
    {
        std::lock_guard<std::mutex> lock(recorder->mutex_);
        // Copied under the lock and called outside it, so the delegate may use the recorder from
        // the callback.
        delegate = recorder->delegate_.lock();
    }
    if (!delegate) return;
    // An encoding error replaces the finish call; a lost input is told as a finish with false.
    if (state->encodeError) delegate->audioRecorderEncodeErrorDidOccur(*recorder, *state->encodeError);
    else delegate->audioRecorderDidFinishRecording(*recorder, state->successfully);
}

// The capture thread: drains the input into the file until stopped, at the limit, or on a failure.
// It never waits for the main thread, so stop() may join it from there.
void AudioRecorder::capture(std::shared_ptr<State> state, std::weak_ptr<AudioRecorder> owner) {
    std::vector<int16_t> buffer;
    bool inputLost = false;
    std::optional<AudioError> encodeError;
    for (;;) {
        bool stopping;
        {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->wake.wait_for(lock, kDrainInterval, [&] { return state->stopRequested; });
            // Noted before the read below, so a stop request still gets one last read of the input
            // before the loop ends.
            stopping = state->stopRequested;
        }
        buffer.clear();
        bool inputOk = state->stream->read(buffer);
        // Samples are interleaved: 960 of them in stereo are 480 frames.
        auto frames = int64_t(buffer.size()) / state->channels;
        bool limitReached = false;
        if (state->limitFrames >= 0 && state->written + frames >= state->limitFrames) {
            // Cuts the last block to fit: with a limit of 1000 and 900 written, only 100 of 480
            // new frames are kept.
            frames = state->limitFrames - state->written;
            limitReached = true;
        }
        if (frames > 0) {
            if (sf_writef_short(state->file, buffer.data(), frames) != frames) {
                encodeError = makeError(kCannotWrite, std::string("The recording cannot be written: ") +
                                                          sf_strerror(state->file));
                break;
            }
            state->written += frames;
        }
        if (!inputOk) {
            inputLost = true;
            break;
        }
        if (limitReached || stopping) break;
    }
    state->stream.reset();

    bool successfully = !inputLost && !encodeError;
    if (successfully) {
        // Closing writes the file's header: a failure there leaves no usable recording.
        int closed = sf_close(state->file);
        // Cleared even when closing failed, so that discardFile() does not close the handle a
        // second time.
        state->file = nullptr;
        std::error_code ec;
        if (closed != 0) {
            encodeError = makeError(kCannotWrite, std::string("The recording cannot be saved: ") + sf_error_number(closed));
            successfully = false;
        } else {
            // Runs after the close, when the header is complete. The error goes to ec instead of
            // being thrown, since an exception leaving this thread would end the program.
            std::filesystem::rename(state->partPath, state->path, ec);
        }
        if (successfully && ec) {
            encodeError = makeError(kCannotWrite, "The recording cannot be saved: " + ec.message());
            successfully = false;
        }
    }
    // Covers a lost input as well: what was recorded up to then is deleted, not kept.
    if (!successfully) state->discardFile();

    // Published last, once the file is closed and renamed or removed, so whoever sees running as
    // false under this mutex also sees the final result.
    std::lock_guard<std::mutex> lock(state->mutex);
    state->running = false;
    state->successfully = successfully;
    state->encodeError = encodeError;
    // After a stop request the report is left to stop(), or to no one when the destructor asked.
    if (!state->stopRequested && !state->reported) {
        // Ended by itself: told only if the owner still holds the recorder when the main thread gets to it.
        state->reported = true;
        MainThread::post([owner, state] {
            if (auto recorder = owner.lock()) deliver(recorder, state);
        });
    }
}

}  // namespace platform::audio
