#!/usr/bin/env bash
# Every help topic the programs open is a page of the shipped help (app/help).
set -euo pipefail
root=$1
topics=$(grep -rhoE '"/((KelvaneHtmlHelpFiles|html)/)?[A-Za-z0-9_.-]+\.html"' --include='*.cpp' --include='*.h' \
  "$root"/{platform,foundation,pricedata,web,shell,database,charts,portfolio,monitoring,app,downloader,launcher} \
  | tr -d '"' | sort -u)
if [ -z "$topics" ]; then
  echo "no help topics found under $root"
  exit 1
fi
missing=0
for topic in $topics; do
  if [ ! -f "$root/app/help$topic" ]; then
    echo "no help page for the topic $topic (app/help$topic)"
    missing=1
  fi
done
exit $missing
