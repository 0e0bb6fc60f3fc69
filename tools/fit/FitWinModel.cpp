// Fits the win model that Hard scores its playouts with (core/Levels.cpp, kWinModel): positions taken
// every few turns from seeded matches between Normal computers, each side described by where its
// tokens stand, and a conditional logit (the chance of side s to finish first is exp(w.f_s) over the
// sum for the sides still playing) fitted by Newton's method. Prints the table to paste, and the
// fit's log-likelihood against knowing nothing.
//
//   fit_win_model [matches per side count, default 20000]
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/Driver.h"
#include "core/Levels.h"

namespace {

constexpr int K = core::kWinFeatures;
using Features = std::array<double, K>;

struct Position {
  int n = 0;
  Features f[4];
  int winner = -1;
};

struct Dice {
  core::Random random;
  int Die() { return random.Range(1, 7); }
};
struct Nobody {
  int ChooseToken(int) { return 0; }
  int ChooseDie() { return 0; }
};

std::vector<Position> Collect(int32_t sides, int32_t matches) {
  std::vector<Position> out;
  core::Events events;
  events.record = true;
  for (int32_t g = 0; g < matches; ++g) {
    core::Match m = core::LayOut(sides, true);
    for (int32_t i = 0; i < sides; ++i) m.sides[i].cpu = true;
    Dice dice{core::Random(static_cast<uint64_t>(sides) * 1000003u + static_cast<uint64_t>(g))};
    Nobody nobody;
    std::vector<Position> mine;
    int turns = 0;
    auto sink = [&](const core::Match& now, const core::Events& ev) {
      for (const core::Event& e : ev) {
        if (e.code != core::EventCode::Turn) continue;
        bool finished = false;
        for (int32_t s = 0; s < now.sideCount; ++s) finished = finished || now.sides[s].isWin;
        if (finished) return true;  // the first to finish is known: nothing more to learn
        if (turns++ % 7 != 0) continue;
        Position p;
        p.n = now.sideCount;
        for (int32_t s = 0; s < now.sideCount; ++s) core::WinFeatures(now, s, p.f[s].data());
        mine.push_back(p);
      }
      return true;
    };
    core::PlayMatch(m, events, dice, nobody, sink);
    for (Position& p : mine) {
      p.winner = m.winnerPlayerIndex[0];
      out.push_back(p);
    }
  }
  return out;
}

void Fit(const std::vector<Position>& data, double (&w)[K], double& logLikelihood) {
  for (double& x : w) x = 0;
  for (int it = 0; it < 25; ++it) {
    double g[K] = {}, h[K][K] = {};
    logLikelihood = 0;
    for (const Position& p : data) {
      double e[4], top = -1e300, z = 0, mean[K] = {};
      for (int i = 0; i < p.n; ++i) {
        e[i] = 0;
        for (int k = 0; k < K; ++k) e[i] += w[k] * p.f[i][k];
        top = std::max(top, e[i]);
      }
      for (int i = 0; i < p.n; ++i) z += e[i] = std::exp(e[i] - top);
      for (int i = 0; i < p.n; ++i) {
        e[i] /= z;
        for (int k = 0; k < K; ++k) mean[k] += e[i] * p.f[i][k];
      }
      logLikelihood += std::log(e[p.winner]);
      for (int k = 0; k < K; ++k) g[k] += p.f[p.winner][k] - mean[k];
      for (int i = 0; i < p.n; ++i)
        for (int a = 0; a < K; ++a)
          for (int b = 0; b < K; ++b) h[a][b] += e[i] * (p.f[i][a] - mean[a]) * (p.f[i][b] - mean[b]);
    }
    // The Newton step: solve h d = g by elimination with pivoting.
    double a[K][K + 1];
    for (int r = 0; r < K; ++r) {
      for (int c = 0; c < K; ++c) a[r][c] = h[r][c] + (r == c ? 1e-9 : 0);
      a[r][K] = g[r];
    }
    for (int c = 0; c < K; ++c) {
      int pivot = c;
      for (int r = c + 1; r < K; ++r)
        if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
      for (int j = 0; j <= K; ++j) std::swap(a[c][j], a[pivot][j]);
      for (int r = 0; r < K; ++r)
        if (r != c && a[c][c] != 0) {
          const double f = a[r][c] / a[c][c];
          for (int j = 0; j <= K; ++j) a[r][j] -= f * a[c][j];
        }
    }
    for (int k = 0; k < K; ++k)
      if (a[k][k] != 0) w[k] += a[k][K] / a[k][k];
  }
  logLikelihood /= static_cast<double>(data.size());
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t matches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  std::printf("constexpr double kWinModel[3][kWinFeatures] = {\n");
  for (int32_t sides = 2; sides <= 4; ++sides) {
    const std::vector<Position> data = Collect(sides, matches);
    double w[K], ll = 0;
    Fit(data, w, ll);
    std::printf("    {");
    for (int k = 0; k < K; ++k) std::printf("%s%.4f", k ? ", " : "", w[k]);
    std::printf("},  // %d sides: %zu positions, log-likelihood %.4f a position (knowing nothing: %.4f)\n", sides,
                data.size(), ll, -std::log(static_cast<double>(sides)));
  }
  std::printf("};\n");
  return 0;
}
