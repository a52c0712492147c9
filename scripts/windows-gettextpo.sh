#!/usr/bin/env bash
# Builds GNU gettext's PO library (libgettextpo) for 64-bit Windows with
# MinGW-w64 into PREFIX/lib and PREFIX/include, from Debian's source package of
# the gettext whose libgettextpo the Linux build links: Debian has no Windows
# build of it. Only that library, static, without NLS or iconv (PO files are
# read and written as UTF-8 only) and without any of gettext's programs.
#
# The source comes through apt-get with a source list, package lists and cache
# of its own under PREFIX-build: the machine's apt sources and installed
# packages stay as they are. Upstream's tarball from the package is built as
# it is: Debian's patches change only the Linux packaging, its tests and Java,
# and would need autoreconf.
set -euo pipefail
prefix=${1:?usage: windows-gettextpo.sh PREFIX}
work="$prefix-build"
triple=x86_64-w64-mingw32
step_start=$SECONDS
took() { echo "($1: $((SECONDS - step_start)) s)"; step_start=$SECONDS; }
fail() {
    echo "windows-gettextpo.sh: $1" >&2
    [ -n "${2:-}" ] && [ -f "$2" ] && tail -n 25 "$2" >&2
    exit 1
}

version=$(dpkg-query -W -f='${source:Version}' libgettextpo-dev 2>/dev/null) ||
    fail "libgettextpo-dev is not installed (scripts/install-deps.sh installs it)"
command -v "$triple-gcc-posix" >/dev/null ||
    fail "$triple-gcc-posix is missing (Debian package gcc-mingw-w64-x86-64-posix)"

rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"

# Source lines beside each Debian archive the machine installs packages from.
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
signed=""
[ -f "$keyring" ] && signed="[signed-by=$keyring] "
apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' |
    awk -v signed="$signed" '$4 == "Debian" { print "deb-src " signed $1 " " $2 " " $3 }' |
    sort -u >"$work/apt/sources.list"
[ -s "$work/apt/sources.list" ] ||
    fail "apt knows no Debian archive on this machine to take gettext's source package from"
apt_options=(-q -o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/parts" -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache")
# As root apt downloads as the user _apt, who may not write here.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update >"$work/apt.log" 2>&1 ||
    fail "apt-get update for the source lists failed (no network?):" "$work/apt.log"
(cd "$work" && apt-get "${apt_options[@]}" source --download-only "gettext=$version") \
    >>"$work/apt.log" 2>&1 ||
    fail "apt-get source gettext=$version failed: the archive no longer has the source of the installed version?" \
        "$work/apt.log"
tarball=""
for file in "$work"/gettext_*.orig.tar.*; do
    case "$file" in *.asc) ;; *) tarball=$file ;; esac
done
[ -f "$tarball" ] || fail "the source package gettext=$version brought no upstream tarball"
tar -xf "$tarball" -C "$work"
source_dir=$(echo "$work"/gettext-*/gettext-tools)
[ -f "$source_dir/libgettextpo/gettext-po.in.h" ] ||
    fail "$source_dir has no libgettextpo"
took "gettext $version source"

# gettext-tools alone, without its examples; dash runs configure faster than bash.
shell=/bin/sh
[ -x /bin/dash ] && shell=/bin/dash
mkdir -p "$work/build"
(cd "$work/build" && CONFIG_SHELL=$shell "$shell" "$source_dir/configure" --cache-file=config.cache \
    --no-recursion --host=$triple --prefix="$prefix" \
    --disable-shared --enable-static --disable-nls --disable-java --disable-csharp \
    --disable-openmp --disable-c++ --disable-acl --disable-dependency-tracking \
    --enable-threads=windows --without-emacs --without-git --without-cvs --without-bzip2 \
    --without-xz --with-included-libunistring --with-included-libxml \
    --without-libiconv-prefix --without-libintl-prefix \
    --with-installed-libtextstyle --with-installed-csharp-dll \
    CC=$triple-gcc-posix CFLAGS=-O1) >"$work/configure.log" 2>&1 ||
    fail "configure of gettext-tools for Windows failed:" "$work/configure.log"
took "configure"

# Only the library's directory: it brings its own part of gnulib.
make -C "$work/build/libgettextpo" -j"$(nproc)" >"$work/make.log" 2>&1 ||
    fail "building libgettextpo for Windows failed:" "$work/make.log"
mkdir -p "$prefix/lib" "$prefix/include"
cp "$work/build/libgettextpo/gettext-po.h" "$prefix/include/"
# Last, so that a library in place means a finished build.
cp "$work/build/libgettextpo/.libs/libgettextpo.a" "$prefix/lib/"
took "libgettextpo"
