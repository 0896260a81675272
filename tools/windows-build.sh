#!/usr/bin/env bash
# The 64-bit Windows deliverable, built on this Linux machine: installs
# MinGW-w64 and Wine, builds the Windows image codecs and expat once from
# Debian's source packages (kept in the build folder), cross-builds the VST3
# bundle and the test programs, checks that the module needs only Windows' own
# DLLs, runs the tests under Wine on a virtual display, and compares the
# module under Wine with the Linux module through the console host.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${K72_ON_VIRTUAL_DISPLAY:-}" ]; then
    export K72_ON_VIRTUAL_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 2560x1600x24" bash "$0" "$@"
fi

source_tree=$PWD
build_dir=${K72_WINDOWS_BUILD_DIR:-build-windows}
host_build_dir=${K72_BUILD_DIR:-build}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)
codecs=$build_dir/codecs

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Debian's source packages come from the same suites as its binary packages.
add_source_packages() {
    if apt-cache showsrc libpng1.6 2>/dev/null | grep -q '^Package:'; then
        return
    fi
    local listed=/etc/apt/sources.list.d/debian.sources
    if [ -f "$listed" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$listed" | as_root tee /etc/apt/sources.list.d/k72-debian-src.sources >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | as_root tee /etc/apt/sources.list.d/k72-debian-src.list >/dev/null
    fi
    as_root apt-get update -qq
}

install_toolchain() {
    local packages=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 dpkg-dev cmake ninja-build xvfb xauth)
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if ((${#missing[@]})); then
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# One source package (its CMake project in FOLDER), built static with the
# MinGW toolchain into $codecs.
build_codec() {
    local package=$1 folder=$2
    shift 2
    local sources
    mkdir -p "$codecs/sources" "$codecs/build"
    if ! (cd "$codecs/sources" && apt-get source -qq "$package" >/dev/null 2>"$codecs/build/$package.log"); then
        cat "$codecs/build/$package.log" >&2
        return 1
    fi
    sources=$(find "$codecs/sources" -maxdepth 1 -mindepth 1 -type d -name "$package-*" | head -n 1)/$folder
    cmake -S "$sources" -Wno-dev -B "$codecs/build/$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$source_tree/cmake/MinGW-w64.cmake" -DCMAKE_INSTALL_PREFIX="$codecs" \
        -DCMAKE_PREFIX_PATH="$codecs" "$@" >>"$codecs/build/$package.log"
    if [ "$package" = expat ]; then
        # Debian's patches test the features' values, which its own
        # (autotools) build sets to 1 and expat's CMake leaves empty.
        sed -i 's/^#define \(XML_DTD\|XML_NS\)$/#define \1 1/' "$codecs/build/$package/expat_config.h"
    fi
    if [ "$package" = libjpeg-turbo ]; then
        # JUCE reads libjpeg inside a namespace of its own and names that
        # namespace's boolean, so jconfig.h declares it even where Windows'
        # rpcndr.h has declared it already; JUCE also reads the internals.
        sed -i '/^#ifndef __RPCNDR_H__/,/^#endif/c\typedef unsigned char boolean;' "$codecs/build/$package/jconfig.h"
        install -D -m 644 "$sources/jpegint.h" "$codecs/include/jpegint.h"
    fi
    cmake --build "$codecs/build/$package" --target install >>"$codecs/build/$package.log" \
        || { tail -n 30 "$codecs/build/$package.log"; return 1; }
}

build_codecs() {
    local stamp=$codecs/built
    [ -f "$stamp" ] && return
    rm -rf "$codecs"
    add_source_packages
    build_codec libpng1.6 . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    build_codec libjpeg-turbo . -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
    build_codec expat expat -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
        -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
    touch "$stamp"
}

install_toolchain
build_codecs

# The artwork generator runs here, so it comes from a build for this machine;
# the Linux module and host are what the Windows module is compared with.
cmake -S . -B "$host_build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$host_build_dir" ${K72_JOBS:+-j "$K72_JOBS"} --target k72art k72host K72Dravon_VST3
host_build_dir=$(cd "$host_build_dir" && pwd)

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64.cmake \
    -DK72_WINDOWS_LIBRARIES="$codecs" -DK72_HOST_TOOLS="$host_build_dir/k72-host-tools.cmake"
cmake --build "$build_dir" ${K72_JOBS:+-j "$K72_JOBS"}

# A prefix of the build's own; its first start asks to install Wine's .NET and
# HTML engines, which nothing here needs.
export WINEPREFIX=$build_dir/wine WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init >/dev/null 2>&1
wineserver --wait

# A host loads the module with nothing of ours beside it: every DLL it imports
# must be one of Windows' own.
vst3=VST3/"K72 Dravon.vst3"
bundle=$build_dir/builds/K72Dravon_artefacts/Release/$vst3
# JUCE 7.0.5's VST3 hosting on Windows loads the module file, not the bundle.
module=$bundle/Contents/x86_64-win/"K72 Dravon.vst3"
x86_64-w64-mingw32-objdump -p "$module" | sed -n 's/^\s*DLL Name: //p' | while read -r dll; do
    if [ -z "$(find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
        echo "the module imports $dll, which is not a Windows DLL" >&2
        exit 1
    fi
done
echo "the module imports Windows DLLs only"

# The build ships it stripped (cmake/ShippedModules.cmake): its exports are all
# that a host looks up by name.
if x86_64-w64-mingw32-objdump -h "$module" | grep -q ' \.debug_'; then
    echo "the module carries debug sections" >&2
    exit 1
fi
if ! x86_64-w64-mingw32-objdump -t "$module" | grep -qx 'no symbols'; then
    echo "the module carries a symbol table" >&2
    exit 1
fi
echo "the module is stripped ($(stat -c %s "$module") bytes)"

# The tests run through tools/wine-launch.sh, which starts a test again when
# Wine failed to start it, and names each such test here.
export K72_RELAUNCH_LOG=$build_dir/relaunched.txt
rm -f "$K72_RELAUNCH_LOG"
tests_status=0
ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "${K72_JOBS:-$(nproc)}" || tests_status=$?
if [ -s "$K72_RELAUNCH_LOG" ]; then
    echo "launched again after Wine failed to start them:"
    sed 's/^/  /' "$K72_RELAUNCH_LOG"
fi
((tests_status == 0)) || exit "$tests_status"

# The module through its factory under Wine: latency and impulse per mode and
# rate, and a sine's levels, which must read as the Linux module's do within
# 0.02 dB (the drift's random draws move a level by up to 0.01 dB from one run
# to the next). The processing times (the fastest of five renders on each side)
# are printed side by side, a measurement, not a check.
signal=(--signal=sine --frequency=1000 --level=-6 --seconds=2)
wine "$build_dir/tools/k72winhost.exe" "$module" "${signal[@]}" | tr -d '\r' | grep '^mode ' | tee "$build_dir/k72winhost.txt"
awk '$5 == "latency" && $6 != $8 { print "the impulse comes " $8 " samples late where the latency is " $6; bad = 1 } END { exit bad }' \
    "$build_dir/k72winhost.txt" >&2
printf '%-5s %6s  %-34s %s\n' mode rate "output on Windows (Linux within 0.02)" "processing ms, Windows under Wine / Linux"
while read -r _ mode _ rate kind _ peak _ _ rms _ _ windows_ms _; do
    [ "$kind" = output ] || continue
    case $mode in
        off) settings=(--set=zr_k72_os_btn=0) ;;
        vint) settings=(--set=zr_k72_os_btn=1 --set=zr_k72_ostype_btn=0) ;;
        int) settings=(--set=zr_k72_os_btn=1 --set=zr_k72_ostype_btn=1) ;;
        hd) settings=(--set=zr_k72_os_btn=1 --set=zr_k72_ostype_btn=2) ;;
    esac
    linux=$(for _ in 1 2 3 4 5; do
        "$host_build_dir/tools/k72host" "$host_build_dir/builds/K72Dravon_artefacts/Release/$vst3" \
            --rate="$rate" "${settings[@]}" "${signal[@]}"
    done)
    linux_ms=$(sed -n 's/^processing \(.*\) ms$/\1/p' <<<"$linux" | sort -g | head -n 1)
    if ! awk -v peak="$peak" -v rms="$rms" '
        function far(a, b) { return a - b > 0.02 + 1e-9 || b - a > 0.02 + 1e-9 }
        $1 == "output" && (far($3, peak) || far($6, rms)) { print "Linux: " $0; bad = 1 }
        END { exit bad }' <<<"$linux" >&2; then
        echo "mode $mode rate $rate: output peak $peak dBFS rms $rms dBFS on Windows" >&2
        exit 1
    fi
    printf '%-5s %6s  peak %-7s rms %-7s dBFS       %8s / %-8s = %.2f\n' "$mode" "$rate" "$peak" "$rms" \
        "$windows_ms" "$linux_ms" "$(awk -v w="$windows_ms" -v l="$linux_ms" 'BEGIN { print w / l }')"
done <"$build_dir/k72winhost.txt"
