// soundgen: renders the game's sound clips from text recipes into 16-bit mono WAV files.
// Build: c++ -std=c++17 -O2 -o soundgen soundgen.cpp
// Run:   ./soundgen recipes.txt OUTDIR [NAME ...]
// The recipe format is described at the top of recipes.txt.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns each text recipe into one mixed clip and writes it out as a WAV file. Recipes are read and
// parsed first, and a single bad one stops the run before anything is written. For each chosen
// recipe, the layers add their samples into one shared buffer in seconds-based time, which is then
// soft-limited and stored as 16-bit samples. Layers of a clip also share one noise generator, so
// their order, and the number of noise values each one draws, decides what later noisy layers
// sound like.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// Deterministic noise so that regenerated files are identical.
struct Noise {
    uint32_t state;
    // The shifts and xors below can never leave a state of zero, which would give the same value
    // for ever, so a zero seed is replaced by 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1; the state is never 0, so exactly -1 does not occur.
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

// FNV-1a hash of the clip name, used as the noise seed. Because the seed depends on the name
// alone, a clip comes out the same whether it is rendered by itself or along with others, and
// wherever it stands in the recipe file.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };

bool parseWave(const std::string& w, Wave& out) {
    static const std::map<std::string, Wave> names = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"saw", Wave::Saw},
                                                      {"triangle", Wave::Triangle},
                                                      {"noise", Wave::Noise}};
    auto it = names.find(w);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Optional key=value settings of a layer.
struct Options {
    std::map<std::string, std::string> values;
    double num(const std::string& k, double def) const {
        auto it = values.find(k);
        return it == values.end() ? def : std::atof(it->second.c_str());
    }
    // "a:b" pair; returns false when absent.
    bool pair(const std::string& k, double& a, double& b) const {
        // When the key is absent, a and b keep what the caller put in them, so callers set their
        // defaults first. When it is present both are overwritten: "env=0.02" gives a = 0.02 and b
        // = 0, not the default b.
        auto it = values.find(k);
        if (it == values.end()) return false;
        std::string v = it->second;
        size_t c = v.find(':');
        a = std::atof(v.substr(0, c).c_str());
        b = c == std::string::npos ? 0.0 : std::atof(v.substr(c + 1).c_str());
        return true;
    }
    bool has(const std::string& k) const { return values.count(k) != 0; }
    std::string str(const std::string& k, const std::string& def) const {
        auto it = values.find(k);
        return it == values.end() ? def : it->second;
    }
};

// One oscillator with its own phase and filter memory.
struct Osc {
    Wave wave = Wave::Sine;
    double duty = 0.5;
    double phase = 0.0;
    double lp1 = 0.0, lp2 = 0.0, hpPrev = 0.0, hpOut = 0.0;
    // Borrowed from the caller; it must be set before step() runs with Wave::Noise, which
    // dereferences it.
    Noise* noise = nullptr;

    // Two cascaded one-pole low-pass stages.
    double lowPass(double x, double cut) {
        // Coefficient of a one-pole filter for this cut-off. The cap at 10000 Hz keeps the cut-off
        // below half the sample rate, 11025 Hz.
        double a = 1.0 - std::exp(-2.0 * kPi * std::min(cut, 10000.0) / kRate);
        lp1 += a * (x - lp1);
        lp2 += a * (lp1 - lp2);
        return lp2;
    }

    // freq: pitch for tonal waves, low-pass cut-off for noise (0 = lpCut, or white).
    double step(double freq, double lpCut, double hpCut) {
        double v = 0.0;
        // The phase is accumulated in cycles instead of being computed from the time, so a sweep
        // or vibrato changes the pitch without a jump in the waveform. Only the fraction is kept:
        // 1.03 becomes 0.03.
        phase += freq / kRate;
        if (phase >= 1.0) phase -= std::floor(phase);
        switch (wave) {
            case Wave::Sine:
                v = std::sin(2.0 * kPi * phase);
                break;
            case Wave::Square:
                v = phase < duty ? 1.0 : -1.0;
                break;
            case Wave::Saw:
                v = 2.0 * phase - 1.0;
                break;
            case Wave::Triangle:
                v = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Wave::Noise: {
                double n = noise->next();
                // For noise the swept frequency moves the filter, and the fixed lp setting counts
                // only when that frequency is 0. The gain is 1 at 5000 Hz, 2 at 1250 Hz and stays
                // at 4 from 312.5 Hz down; above 5000 Hz it falls below 1.
                double cut = freq > 0.0 ? freq : lpCut;
                if (cut > 0.0) {
                    v = lowPass(n, cut);
                    // Compensate the loss of level of a low cut-off.
                    v *= std::min(4.0, std::sqrt(5000.0 / std::max(cut, 50.0)));
                } else {
                    v = n;
                }
                // The noise has had its low-pass already; clearing the cut-off stops the shared
                // step below from filtering it again through the same lp1 and lp2.
                lpCut = 0.0;
                break;
            }
        }
        if (lpCut > 0.0) v = lowPass(v, lpCut);
        if (hpCut > 0.0) {
            // One-pole high-pass: it passes on changes of the input and lets a steady level die
            // away. hpPrev has to take the unfiltered v before v is replaced by the output.
            double rc = 1.0 / (2.0 * kPi * hpCut);
            double alpha = rc / (rc + 1.0 / kRate);
            hpOut = alpha * (hpOut + v - hpPrev);
            hpPrev = v;
            v = hpOut;
        }
        return v;
    }
};

// Level from 0 to 1 at time t: a straight rise over attack, then full level, then a fall that ends
// at dur. The two parts multiply, so they may overlap in a short tone. With dur 0.2 and decay 0.1,
// t = 0.15 leaves 0.05 s, half the decay, and gives 0.25.
double envelope(double t, double dur, double attack, double decay) {
    if (t < 0.0 || t >= dur) return 0.0;
    double e = 1.0;
    if (attack > 0.0 && t < attack) e = t / attack;
    double left = dur - t;
    if (decay > 0.0 && left < decay) {
        double d = left / decay;
        e *= d * d;  // quadratic fall: a natural-sounding decay
    }
    return e;
}

// Mixes one sample into the buffer by adding, so layers can overlap. Past the end, a looping clip
// carries the sample round to its start (index 22060 in a buffer of 22050 lands on 10), while
// other clips drop it.
void addSample(Buffer& buf, long index, double v, bool wrap) {
    if (buf.empty()) return;
    long n = static_cast<long>(buf.size());
    if (index >= n) {
        if (!wrap) return;
        index %= n;
    }
    if (index < 0) return;
    buf[index] += v;
}

// A swept tone or noise layer.
struct ToneParams {
    Wave wave;
    double f0, f1, dur, attack, decay, vol;
    Options opt;
};

// Adds one tone to the buffer from start seconds on. Each call has a fresh oscillator, so phase
// and filter memory begin at zero, but the noise generator is the caller's and moves on with each
// value drawn.
void renderTone(const ToneParams& s, double start, Buffer& buf, Noise& noise, bool wrap) {
    double vibRate = 0, vibDepth = 0, amRate = 0, amDepth = 0;
    s.opt.pair("vib", vibRate, vibDepth);
    s.opt.pair("am", amRate, amDepth);
    bool linear = s.opt.str("curve", "exp") == "lin";
    double hp = s.opt.num("hp", 0.0);
    double lpFixed = s.opt.num("lp", 0.0);
    double jitter = s.opt.num("jitter", 0.0);  // random pitch wobble, fraction
    Osc osc;
    osc.wave = s.wave;
    osc.duty = s.opt.num("duty", 0.5);
    osc.noise = &noise;
    long first = std::lround(start * kRate);
    long count = std::lround(s.dur * kRate);
    double wob = 0.0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kRate;
        double k = s.dur > 0 ? t / s.dur : 0.0;
        double f;
        // The exponential sweep moves by equal musical intervals: 400 to 100 Hz passes 200 Hz
        // halfway, where the linear one passes 250. It needs a ratio of two positive pitches, so a
        // 0 at either end falls back to linear.
        if (linear || s.f0 <= 0.0 || s.f1 <= 0.0)
            f = s.f0 + (s.f1 - s.f0) * k;
        else
            f = s.f0 * std::pow(s.f1 / s.f0, k);
        if (vibDepth > 0.0) f *= 1.0 + vibDepth * std::sin(2.0 * kPi * vibRate * t);
        if (jitter > 0.0) {
            // A new random offset is drawn every 200 samples, about 9 ms, and held in between.
            if (i % 200 == 0) wob = noise.next() * jitter;
            f *= 1.0 + wob;
        }
        double v = osc.step(f, lpFixed, hp);
        double amp = s.vol * envelope(t, s.dur, s.attack, s.decay);
        // The factor starts at 1 and dips to 1 - amDepth once per cycle, so the modulation only
        // lowers the level.
        if (amDepth > 0.0) amp *= 1.0 - amDepth * 0.5 * (1.0 - std::cos(2.0 * kPi * amRate * t));
        addSample(buf, first + i, v * amp, wrap);
    }
}

// Seconds from the clip's start to the end of the last repeat. The gap runs from one start to the
// next, not from end to start: delay 0.5, rep=3:0.2 and dur 0.1 give 0.5 + 0.4 + 0.1 = 1.0. It
// must follow the same timing as renderToneLayer, or the buffer would not fit the sound.
double layerLength(const ToneParams& s) {
    double reps = 1, gap = 0;
    s.opt.pair("rep", reps, gap);
    return s.opt.num("delay", 0.0) + (reps - 1) * gap + s.dur;
}

void renderToneLayer(const ToneParams& s, Buffer& buf, Noise& noise, bool wrap) {
    double reps = 1, gap = 0;
    s.opt.pair("rep", reps, gap);
    double delay = s.opt.num("delay", 0.0);
    double drift = s.opt.num("drift", 1.0);  // pitch factor applied at every repeat
    // Works on a copy because drift builds up over the repeats: 1000 Hz with drift 0.9 plays at
    // 1000, 900 and 810 Hz.
    ToneParams r = s;
    for (int i = 0; i < static_cast<int>(reps); ++i) {
        renderTone(r, delay + i * gap, buf, noise, wrap);
        r.f0 *= drift;
        r.f1 *= drift;
    }
}

// ---- note sequences ----

struct Note {
    std::vector<double> freqs;  // empty = rest
    char drum = 0;              // 'K' kick, 'S' snare, 'H' hat
    double beats = 1.0;
};

// Reads a letter, any sharps or flats, then an octave, which is required. Octaves begin at C,
// hence the semitone offsets from C. A4 gives 12 * 5 + 9 = 69, the reference of 440 Hz; Bb3 gives
// 11 - 1 = 10 and 12 * 4 + 10 = 58.
bool noteFreq(const std::string& name, double& f) {
    static const int semis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return false;
    char l = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (l < 'A' || l > 'G') return false;
    int semi = semis[l - 'A'];
    // Starts after the letter, so a leading "b" is the note B and only a later one is a flat.
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semi += name[i] == '#' ? 1 : -1;
        ++i;
    }
    if (i >= name.size()) return false;
    int octave = std::atoi(name.c_str() + i);
    int midi = 12 * (octave + 1) + semi;
    f = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// Parses PITCH or PITCH:BEATS, with one beat by default; "C4+E4+G4:2" is a chord of two beats.
// Drum and rest letters must be capitals, while note letters may be either case. A rest succeeds
// with no frequencies, which renderNotes plays as silence.
bool parseNote(const std::string& tok, Note& n) {
    size_t c = tok.find(':');
    std::string pitch = tok.substr(0, c);
    n.beats = c == std::string::npos ? 1.0 : std::atof(tok.substr(c + 1).c_str());
    if (pitch == "R" || pitch == "-") return true;
    if (pitch == "K" || pitch == "S" || pitch == "H") {
        n.drum = pitch[0];
        return true;
    }
    std::stringstream ss(pitch);
    std::string part;
    while (std::getline(ss, part, '+')) {
        double f;
        if (!noteFreq(part, f)) return false;
        n.freqs.push_back(f);
    }
    return !n.freqs.empty();
}

struct NotesParams {
    Wave wave;
    double bpm, vol;
    std::vector<Note> notes;
    Options opt;
};

// Length of the sequence; a clip that does not loop also keeps the last release.
double notesLength(const NotesParams& s, bool loop) {
    double beats = 0;
    for (const Note& n : s.notes) beats += n.beats;
    double attack = 0.01, release = 0.08;
    s.opt.pair("env", attack, release);
    // The last note alone decides the tail. The 0.2 s for drums covers the longest one, the kick.
    // A loop gets no tail, because its length must stay a whole run of beats and the overhang
    // wraps to the start: four beats at 120 bpm make 2.0 s looped, but 2.08 s otherwise with the
    // default release.
    bool drums = !s.notes.empty() && s.notes.back().drum;
    double tail = loop ? 0.0 : (drums ? 0.2 : release);
    return s.opt.num("delay", 0.0) + beats * 60.0 / s.bpm + tail;
}

// Builds each drum from fixed tones: a falling sine for the kick, filtered noise plus a short
// triangle for the snare, and noise for the hat. Only vol comes from the recipe.
void renderDrum(char d, double start, double vol, Buffer& buf, Noise& noise, bool wrap) {
    Options none;
    if (d == 'K') {
        renderTone({Wave::Sine, 150, 42, 0.2, 0.002, 0.17, vol, none}, start, buf, noise, wrap);
    } else if (d == 'S') {
        renderTone({Wave::Noise, 6000, 2500, 0.14, 0.001, 0.13, vol * 0.7, none}, start, buf, noise,
                   wrap);
        renderTone({Wave::Triangle, 200, 150, 0.08, 0.001, 0.07, vol * 0.5, none}, start, buf,
                   noise, wrap);
    } else {
        // Frequency 0 and no lp setting leave the noise white, so the high-pass alone shapes the
        // hat.
        Options hp;
        hp.values["hp"] = "6000";
        renderTone({Wave::Noise, 0, 0, 0.05, 0.001, 0.045, vol * 0.5, hp}, start, buf, noise, wrap);
    }
}

void renderNotes(const NotesParams& s, Buffer& buf, Noise& noise, bool wrap) {
    double attack = 0.01, release = 0.08;
    s.opt.pair("env", attack, release);
    double gate = s.opt.num("gate", 0.85);
    double beat = 60.0 / s.bpm;
    double t = s.opt.num("delay", 0.0);
    ToneParams tone{s.wave, 0, 0, 0, attack, release, s.vol, s.opt};
    tone.opt.values.erase("delay");
    tone.opt.values.erase("rep");
    for (const Note& n : s.notes) {
        double len = n.beats * beat;
        if (n.drum) {
            renderDrum(n.drum, t, s.vol, buf, noise, wrap);
        } else {
            for (double f : n.freqs) {
                tone.f0 = tone.f1 = f;
                // The release is added after the gated part and serves as the tone's decay. At 120
                // bpm a one-beat note sounds for 0.5 * 0.85 + 0.08 = 0.505 s and so runs 5 ms into
                // the next.
                tone.dur = len * gate + release;
                // Dividing by the root of the note count keeps chords near the loudness of single
                // notes: four notes play at half volume each.
                tone.vol = s.vol / std::sqrt(static_cast<double>(n.freqs.size()));
                renderTone(tone, t, buf, noise, wrap);
            }
        }
        // Advances by the written length, not the sounding one, so gate and release never shift
        // the beat.
        t += len;
    }
}

// ---- recipes ----

struct Layer {
    // Tells which of the two members below is filled in; render() reads just that one.
    bool isNotes = false;
    ToneParams tone{};
    NotesParams notes{};
};

struct Recipe {
    std::string name;
    std::vector<Layer> layers;
    Options clip;  // @loop, @len=, @gain=
    int line = 0;
};

std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

// Turns the words of one layer into parameters. Words with "=" become options wherever they stand,
// and the rest are taken by position, so options can be mixed in freely without shifting the
// fields. On failure err holds the reason and the layer may be partly filled.
bool parseLayer(const std::vector<std::string>& w, Layer& layer, std::string& err) {
    std::vector<std::string> pos;
    Options opt;
    for (const std::string& t : w) {
        size_t eq = t.find('=');
        if (eq != std::string::npos)
            opt.values[t.substr(0, eq)] = t.substr(eq + 1);
        else
            pos.push_back(t);
    }
    if (pos.empty()) {
        err = "empty layer";
        return false;
    }
    if (pos[0] == "notes") {
        if (pos.size() < 5) {
            err = "notes needs: notes WAVE BPM VOL NOTE...";
            return false;
        }
        layer.isNotes = true;
        NotesParams& n = layer.notes;
        if (!parseWave(pos[1], n.wave)) {
            err = "unknown wave " + pos[1];
            return false;
        }
        n.bpm = std::atof(pos[2].c_str());
        n.vol = std::atof(pos[3].c_str());
        n.opt = opt;
        // notesLength and renderNotes divide by the tempo and depend on this check.
        if (n.bpm <= 0) {
            err = "bad bpm";
            return false;
        }
        for (size_t i = 4; i < pos.size(); ++i) {
            // Notes may be split by blanks, commas or both: "C4,E4 G4:2" is three notes, and
            // doubled commas are skipped.
            std::stringstream ss(pos[i]);
            std::string tok;
            while (std::getline(ss, tok, ',')) {
                if (tok.empty()) continue;
                Note note;
                if (!parseNote(tok, note)) {
                    err = "bad note " + tok;
                    return false;
                }
                n.notes.push_back(note);
            }
        }
        return true;
    }
    if (pos.size() != 7) {
        err = "tone needs: WAVE F0 F1 DUR ATTACK DECAY VOL";
        return false;
    }
    ToneParams& s = layer.tone;
    if (!parseWave(pos[0], s.wave)) {
        err = "unknown wave " + pos[0];
        return false;
    }
    s.f0 = std::atof(pos[1].c_str());
    s.f1 = std::atof(pos[2].c_str());
    s.dur = std::atof(pos[3].c_str());
    s.attack = std::atof(pos[4].c_str());
    s.decay = std::atof(pos[5].c_str());
    s.vol = std::atof(pos[6].c_str());
    s.opt = opt;
    if (s.dur <= 0) {
        err = "duration must be > 0";
        return false;
    }
    return true;
}

// The text before the first "|" holds the name, the clip's @ settings and, if words remain, the
// first layer; each later chunk is one more layer. Blank chunks are skipped, but at least one
// layer must be left.
bool parseRecipe(const std::string& text, int line, Recipe& r, std::string& err) {
    std::vector<std::string> chunks;
    std::stringstream ss(text);
    std::string c;
    while (std::getline(ss, c, '|')) chunks.push_back(c);
    std::vector<std::string> head = splitWords(chunks.empty() ? "" : chunks[0]);
    if (head.empty()) {
        err = "missing name";
        return false;
    }
    r.name = head[0];
    r.line = line;
    std::vector<std::string> first;
    for (size_t i = 1; i < head.size(); ++i) {
        if (head[i][0] == '@') {
            std::string t = head[i].substr(1);
            size_t eq = t.find('=');
            // A bare "@loop" is stored as "1". With no "=", eq is npos and the substr takes the
            // whole word as the key.
            r.clip.values[t.substr(0, eq)] = eq == std::string::npos ? "1" : t.substr(eq + 1);
        } else {
            first.push_back(head[i]);
        }
    }
    std::vector<std::vector<std::string>> layerWords;
    if (!first.empty()) layerWords.push_back(first);
    for (size_t i = 1; i < chunks.size(); ++i) layerWords.push_back(splitWords(chunks[i]));
    for (const auto& w : layerWords) {
        if (w.empty()) continue;
        Layer layer;
        if (!parseLayer(w, layer, err)) return false;
        r.layers.push_back(layer);
    }
    if (r.layers.empty()) {
        err = "no layers";
        return false;
    }
    return true;
}

// "#" starts a comment at the start of a line or after a blank; "F#4" is a note.
std::string stripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]))))
            return line.substr(0, i);
    }
    return line;
}

bool readRecipes(const std::string& path, std::vector<Recipe>& out) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot open " << path << "\n";
        return false;
    }
    std::string line, pending;
    int lineNo = 0, startLine = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++lineNo;
        line = stripComment(line);
        // Trailing blanks go before the test for a backslash, so a line still continues when
        // blanks or a comment follow the backslash.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        if (pending.empty()) startLine = lineNo;
        bool cont = !line.empty() && line.back() == '\\';
        if (cont) line.pop_back();
        pending += " " + line;
        if (cont) continue;
        if (splitWords(pending).empty()) {
            pending.clear();
            continue;
        }
        Recipe r;
        std::string err;
        if (parseRecipe(pending, startLine, r, err)) {
            out.push_back(r);
        } else {
            std::cerr << path << ":" << startLine << ": " << err << "\n";
            // Reading goes on after a bad recipe, so one run reports the errors of the whole file,
            // yet the result is still false.
            ok = false;
        }
        pending.clear();
    }
    return ok;
}

Buffer render(const Recipe& r) {
    bool loop = r.clip.has("loop");
    double len = r.clip.num("len", 0.0);
    // A positive @len fixes the length, and sound beyond it is cut, or wrapped in a loop.
    // Otherwise the longest layer decides.
    if (len <= 0.0) {
        for (const Layer& l : r.layers)
            len = std::max(len, l.isNotes ? notesLength(l.notes, loop) : layerLength(l.tone));
    }
    Buffer buf(static_cast<size_t>(std::lround(len * kRate)), 0.0);
    Noise noise(hashName(r.name));
    for (const Layer& l : r.layers) {
        if (l.isNotes)
            renderNotes(l.notes, buf, noise, loop);
        else
            renderToneLayer(l.tone, buf, noise, loop);
    }
    double gain = r.clip.num("gain", 1.0);
    // Overlapping layers can add up beyond 1, and tanh bends them back under it: a sum of 2
    // becomes about 0.96. It also lowers single loud layers, 1 becoming about 0.76.
    for (double& v : buf) v = std::tanh(v * gain);  // soft limit instead of hard clipping
    if (!loop) {
        // Fades the last 110 samples, about 5 ms, down to exactly 0 so that a cut-off sound does
        // not end in a click. A loop is left alone, since its end runs on into its start. The min
        // keeps a very short clip in bounds.
        long fade = std::min<long>(static_cast<long>(buf.size()), kRate / 200);
        for (long i = 0; i < fade; ++i) buf[buf.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    return buf;
}

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void put16(std::ofstream& o, uint16_t v) {
    o.put(char(v & 0xff));
    o.put(char(v >> 8));
}
void put32(std::ofstream& o, uint32_t v) {
    put16(o, uint16_t(v & 0xffff));
    put16(o, uint16_t(v >> 16));
}

bool writeWav(const std::string& path, const Buffer& buf) {
    std::ofstream o(path, std::ios::binary);
    if (!o) return false;
    uint32_t bytes = static_cast<uint32_t>(buf.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: the 44-byte header less 8, plus the samples.
    put32(o, 36 + bytes);
    o.write("WAVE", 4);
    o.write("fmt ", 4);
    put32(o, 16);
    // Format 1 is plain PCM, followed by one channel, the sample rate, bytes per second, bytes per
    // frame and bits per sample. The 2s and the 16 belong together and change with the sample
    // format.
    put16(o, 1);
    put16(o, 1);
    put32(o, kRate);
    put32(o, kRate * 2);
    put16(o, 2);
    put16(o, 16);
    o.write("data", 4);
    put32(o, bytes);
    for (double v : buf) {
        // Clamping keeps the rounded value within -32767..32767, so the cast to 16 bits cannot
        // overflow.
        long s = std::lround(std::max(-1.0, std::min(1.0, v)) * 32767.0);
        put16(o, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return static_cast<bool>(o);
}

}  // namespace

// Returns 2 for wrong usage and 1 when reading, parsing or writing fails or when no recipe matches
// the given names. OUTDIR must exist already, as opening a file does not create directories.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: soundgen RECIPES OUTDIR [NAME ...]\n";
        return 2;
    }
    std::vector<Recipe> recipes;
    if (!readRecipes(argv[1], recipes)) return 1;
    std::vector<std::string> only(argv + 3, argv + argc);
    int written = 0;
    long total = 0;
    for (const Recipe& r : recipes) {
        bool wanted = only.empty();
        for (const std::string& n : only) wanted = wanted || n == r.name;
        if (!wanted) continue;
        Buffer buf = render(r);
        std::string path = std::string(argv[2]) + "/" + r.name + ".wav";
        if (!writeWav(path, buf)) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        // The 44 is the size of the header writeWav puts before the samples.
        long size = 44 + static_cast<long>(buf.size()) * 2;
        total += size;
        std::printf("%-14s %6.2f s %8ld bytes\n", r.name.c_str(), double(buf.size()) / kRate, size);
        ++written;
    }
    std::printf("%d clips, %ld bytes\n", written, total);
    return written > 0 ? 0 : 1;
}
