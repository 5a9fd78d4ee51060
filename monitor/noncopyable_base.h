// Base of objects that are bound to their own address and are never copied or assigned.
#pragma once

class noncopyable_base {
 protected:
  noncopyable_base() {}
  ~noncopyable_base() {}

 private:
  noncopyable_base(const noncopyable_base&) = delete;
  noncopyable_base& operator=(const noncopyable_base&) = delete;
};
