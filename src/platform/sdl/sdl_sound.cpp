/*
 * Loads the sounds named in a map and plays them on mixer channels, telling playing instances
 * apart by ever rising handle ids. The loader thread and play() both go through chunk(), which
 * keeps decoded samples in chunks_ under mu_. play() writes its id into owner_ for the channel it
 * got, the mixer's callback sets that back to 0 when the channel ends, and stop() and playing()
 * search owner_. Without an audio device the object stays usable but silent.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>

#include <iostream>

namespace st {

std::array<std::atomic<std::uint64_t>, SdlSound::kChannels> SdlSound::owner_{};

SdlSound::SdlSound(std::map<std::string, std::string> files) : files_(std::move(files)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::cerr << "sunken-temple: no sound: " << SDL_GetError() << "\n";
    return;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
    std::cerr << "sunken-temple: no sound: " << Mix_GetError() << "\n";
    return;
  }
  ok_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ChannelFinished(&SdlSound::finished);
  // Decoding the tracks takes a moment: do it off the game thread, before the menu asks for its music.
  loader_ = std::thread([this] {
    for (auto& [name, file] : files_) chunk(name);
  });
}

SdlSound::~SdlSound() {
  // The loader still uses chunks_ and the mixer, so it is joined first; channels are halted before
  // the samples they read are freed.
  if (loader_.joinable()) loader_.join();
  if (!ok_) return;
  Mix_HaltChannel(-1);
  Mix_ChannelFinished(nullptr);
  for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
}

// Runs as a mixer callback, possibly on the audio thread, hence the static atomic array.
void SdlSound::finished(int channel) {
  if (channel >= 0 && channel < kChannels) owner_[static_cast<size_t>(channel)] = 0;
}

Mix_Chunk* SdlSound::chunk(const std::string& name) {
  std::lock_guard<std::mutex> lock(mu_);
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second;
  auto f = files_.find(name);
  Mix_Chunk* c = f == files_.end() ? nullptr : Mix_LoadWAV(f->second.c_str());
  if (!c) std::cerr << "sunken-temple: cannot load sound " << name << ": " << Mix_GetError() << "\n";
  // A failed load is stored as null too, so it is not tried again.
  chunks_[name] = c;
  return c;
}

Channel SdlSound::play(const std::string& sound, double startMs, int loops) {
  Channel handle{next_++};
  if (!ok_) return handle;
  Mix_Chunk* c = chunk(sound);
  if (!c) return handle;
  if (startMs > 0) c = fromPosition(sound, c, startMs);
  // The mixer counts repeats after the first pass: loops 3 becomes 2, while 1 or 0 becomes 0 and
  // plays once.
  int ch = Mix_PlayChannel(-1, c, loops > 1 ? loops - 1 : 0);
  if (ch < 0 || ch >= kChannels) return handle;
  owner_[static_cast<size_t>(ch)] = handle.id;
  names_[handle.id] = sound;
  // A very short sound may have ended before its owner was noted: then no one owns the channel.
  if (!Mix_Playing(ch)) {
    std::uint64_t mine = handle.id;
    owner_[static_cast<size_t>(ch)].compare_exchange_strong(mine, 0);
  }
  return handle;
}

// A chunk that starts later in the same decoded samples (the samples stay owned by the whole chunk).
Mix_Chunk* SdlSound::fromPosition(const std::string& name, Mix_Chunk* whole, double startMs) {
  int freq = 44100, channels = 2;
  Uint16 format = MIX_DEFAULT_FORMAT;
  Mix_QuerySpec(&freq, &format, &channels);
  Uint32 frameBytes = static_cast<Uint32>(channels * (SDL_AUDIO_BITSIZE(format) / 8));
  // Cut to a whole frame before multiplying, so the start never splits a sample: 1500 ms at 44100
  // Hz in 16-bit stereo is 66150 frames of 4 bytes, offset 264600.
  Uint32 offset = static_cast<Uint32>(startMs / 1000.0 * freq) * frameBytes;
  if (offset >= whole->alen) return whole;
  std::lock_guard<std::mutex> lock(mu_);
  auto key = name + "@" + std::to_string(offset);
  auto it = chunks_.find(key);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* part = Mix_QuickLoad_RAW(whole->abuf + offset, whole->alen - offset);
  chunks_[key] = part;
  return part ? part : whole;
}

void SdlSound::stop(Channel channel) {
  // Idle channels hold owner 0, so id 0 must not reach the comparison.
  if (!ok_ || channel.id == 0) return;
  for (int ch = 0; ch < kChannels; ++ch)
    if (owner_[static_cast<size_t>(ch)] == channel.id) Mix_HaltChannel(ch);  // only if it still plays this one
}

void SdlSound::stopAll() {
  if (ok_) Mix_HaltChannel(-1);
}

std::vector<std::string> SdlSound::playing() const {
  std::vector<std::string> out;
  for (int ch = 0; ch < kChannels; ++ch) {
    auto id = owner_[static_cast<size_t>(ch)].load();
    auto it = names_.find(id);
    if (id && it != names_.end()) out.push_back(it->second);
  }
  return out;
}

}  // namespace st
