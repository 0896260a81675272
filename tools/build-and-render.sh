#!/usr/bin/env bash
# From a fresh Debian machine to a rendered signal: installs the build
# dependencies, builds the VST3 and AAX modules, installs the VST3 bundle into
# ~/.vst3 and renders a generated sine through the installed bundle with the
# offline host, which prints the module's parameters, latency and levels.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -eq 0 ]; then
    bash tools/install-dependencies.sh
else
    sudo bash tools/install-dependencies.sh
fi

bash tools/build.sh

build_dir=${K72_BUILD_DIR:-build}
bundle_name="K72 Dravon.vst3"
installed="$HOME/.vst3/$bundle_name"

mkdir -p "$HOME/.vst3"
rm -rf "$installed"
cp -r "$build_dir/builds/K72Dravon_artefacts/Release/VST3/$bundle_name" "$installed"
echo "installed $installed"

"$build_dir/tools/k72host" "$installed" \
    --signal=sine --frequency=1000 --level=-6 --seconds=2 --rate=44100 --block=512 \
    --output="$build_dir/k72-sine-render.wav"
