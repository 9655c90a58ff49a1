#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the backend's tests, in a folder of
# its own, reached only through a Unix socket in that folder.
#   postgres_cluster.sh start DIR   makes and starts it (exit 3: PostgreSQL 15 is not installed)
#   postgres_cluster.sh stop DIR    stops it and removes DIR
# initdb refuses to run as root: as root the cluster belongs to the postgres
# user the package creates (or nobody).
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
command=${1:?start or stop}
dir=${2:?the cluster folder}
owner=()
if [ "$(id -u)" -eq 0 ]; then
  if id postgres >/dev/null 2>&1; then user=postgres; else user=nobody; fi
  owner=(runuser -u "$user" --)
fi
case "$command" in
  start)
    if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
      echo "PostgreSQL 15 is not installed ($bin/initdb)" >&2
      exit 3
    fi
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ ${#owner[@]} -gt 0 ]; then chown "$user" "$dir"; fi
    "${owner[@]}" "$bin/initdb" -D "$dir/data" -A trust -U postgres -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    # Throwaway data: no flushing to disk.
    "${owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir -c listen_addresses= -p 5432 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      "${owner[@]}" "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 60 stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: postgres_cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
